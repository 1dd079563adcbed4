// The View preview where no OpenGL context can be made: the offscreen
// platform without a display.
#include "windows/editorWindow.h"
#include "windows/viewPreviewSurface.h"
#include "editorWindowDriver.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

namespace velkora
{
namespace
{

TEST(ViewPreviewWithoutOpenGL, ErrorBoxSwitchStaysCheckedTimerStaysOff)
{
    // Only a platform that fails here takes the error path, so elsewhere the test skips rather
    // than fails.
    if (QOpenGLContext().create())
        GTEST_SKIP() << "this platform makes OpenGL contexts";
    ScriptedDialogs dialogs;
    std::remove(Settings().Path().c_str());
    SetLanguageFilePath("");
    const qsizetype windowsBefore = QGuiApplication::allWindows().size();
    // Nothing else owns the window: closing must delete it, and the QPointer turns null when that
    // happens.
    QPointer<TfrmEditor> w = new TfrmEditor();
    w->Kind = ObjectKind::View;
    w->show();

    test::Control<QCheckBox>(*w, "CheckBox1").setChecked(true);
    ASSERT_EQ(dialogs.Count("error"), 1);
    EXPECT_NE(dialogs.requests.back().text.find("OpenGL"), std::string::npos)
        << dialogs.requests.back().text;
    EXPECT_TRUE(test::Control<QCheckBox>(*w, "CheckBox1").isChecked());
    EXPECT_TRUE(test::Control<QCheckBox>(*w, "CheckBox2").isEnabled());
    EXPECT_FALSE(test::Control<QTimer>(*w, "Timer1").isActive());
    ASSERT_TRUE(w->ViewPreview);
    EXPECT_FALSE(w->ViewPreview->HasContext());
    // The timer is off, so its handler is called by hand; even so, and with the second box checked
    // too, no tick may count.
    w->Timer1Timer();
    test::Control<QCheckBox>(*w, "CheckBox2").setChecked(true);
    EXPECT_EQ(w->ViewPreview->TickCount(), 0) << "nothing to draw on";

    test::Control<QCheckBox>(*w, "CheckBox1").setChecked(false);
    EXPECT_EQ(dialogs.Count("error"), 1) << "switching off has nothing to complain about";
    EXPECT_EQ(w->ViewPreview->PreviewDC, nullptr);
    EXPECT_FALSE(test::Control<QCheckBox>(*w, "CheckBox2").isEnabled());

    // Once more, then the window closes with the failed preview still checked.
    test::Control<QCheckBox>(*w, "CheckBox1").setChecked(true);
    EXPECT_EQ(dialogs.Count("error"), 2);
    w->close();
    // No event loop runs here, so a deferred delete posted by close() would wait; this call
    // carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // A preview window left behind would raise the count above the one taken before the editor was
    // made.
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore);
}

} // namespace
} // namespace velkora
