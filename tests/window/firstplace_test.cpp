// An editor used for the first time, under a real window manager on a
// 1600 x 1000 screen: it opens beside the host's scripts, not over them, and
// large enough for a 640 x 480 preview at 1:1.
#include "windows/editorWindow.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "shell/editorRegistry.h"

#include <host.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace velkora
{
namespace
{

bool WaitFor(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

TEST(FirstUse, AnEditorOpensBesideTheScriptsWithRoomForA640x480Preview)
{
    QProcess wm;
    wm.setProgram(QStringLiteral("openbox"));
    wm.setArguments({QStringLiteral("--sm-disable")});
    wm.start();
    ASSERT_TRUE(wm.waitForStarted(5000)) << "openbox is needed (scripts/setup.sh installs it)";
    bool framed = false;
    for (int attempt = 0; attempt < 10 && !framed; ++attempt) {
        QWidget probe;
        probe.resize(100, 100);
        probe.show();
        framed = WaitFor([&] { return probe.frameGeometry() != probe.geometry(); }, 1000);
    }
    ASSERT_TRUE(framed) << "openbox gave no window a frame";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.width(), 1500);

    // The host's window on the left with its scripts on the right of its tools
    // tree, as gst-builder lays them out.
    const QRect scripts(screen.left() + 220, screen.top() + 60, 460, screen.height() - 200);
    ScriptedDialogs dialogs;
    {
        host::Host host;
        host.makeCurrent();
        host.setScriptArea([&] { return scripts; });
        InitGlobInfos("Velkora", host::Host::callback());
        SetLanguageFilePath("");
        std::remove(Settings().Path().c_str());

        for (const ObjectKind kind : {ObjectKind::Panel, ObjectKind::Text}) {
            SCOPED_TRACE(int(kind));
            TfrmEditor *w = OpenEditor(kind, false);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            EXPECT_TRUE(WaitFor([&] { return w->frameGeometry() != w->geometry(); }, 20000));
            QTest::qWait(300);
            EXPECT_FALSE(w->frameGeometry().intersects(scripts))
                << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
                << w->frameGeometry().width() << "x" << w->frameGeometry().height();
            EXPECT_TRUE(screen.contains(w->frameGeometry()));
            EXPECT_GE(w->PaintBox1->width(), 640);
            EXPECT_GE(w->PaintBox1->height(), 480);
            // Once used, the remembered place wins.
            const QPoint moved = w->pos() + QPoint(-300, 40);
            w->move(moved);
            ASSERT_TRUE(WaitFor([&] { return w->pos() == moved; }));
            QTest::qWait(200);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            TfrmEditor *again = OpenEditor(kind, false);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
            EXPECT_TRUE(WaitFor([&] { return again->pos() == moved; }, 5000))
                << again->pos().x() << "," << again->pos().y();
            FreeEditors();
        }
        DoneGlobInfos();
    }
    EXPECT_EQ(dialogs.Count("error"), 0);
    wm.terminate();
    wm.waitForFinished(5000);
}

} // namespace
} // namespace velkora
