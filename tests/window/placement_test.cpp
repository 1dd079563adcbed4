// Editor windows under a real window manager: they come back where the user
// left them, a minimised one comes back to the front, and two editors do not
// hide each other.
#include "windows/editorWindow.h"
#include "windows/windowPlacement.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "shell/editorRegistry.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace velkora
{
namespace
{

// The manager answers in its own time, later on a busy machine: every wait is
// for a condition, bounded generously.
constexpr int Generous = 30000;

bool WaitFor(const std::function<bool()> &done, int ms = Generous)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// openbox on the test's display, for as long as the fixture lives.
class UnderWindowManager : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        wm_.setProgram(QStringLiteral("openbox"));
        wm_.setArguments({QStringLiteral("--sm-disable")});
        wm_.start();
        ASSERT_TRUE(wm_.waitForStarted(5000)) << "openbox is needed (scripts/setup.sh installs it)";
        // The manager runs once it frames a window; one shown before it was
        // ready may stay unframed, so a fresh one is tried.
        bool framed = false;
        for (int attempt = 0; attempt < 10 && !framed; ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            framed = WaitFor([&] { return probe.frameGeometry() != probe.geometry(); }, 3000);
        }
        ASSERT_TRUE(framed) << "openbox gave no window a frame";
        SetLanguageFilePath("");
        std::remove(Settings().Path().c_str());
    }
    void TearDown() override
    {
        FreeEditors();
        EXPECT_EQ(dialogs_.Count("error"), 0);
        // The next test's manager refuses to start while this one still runs.
        wm_.terminate();
        if (!wm_.waitForFinished(Generous)) {
            wm_.kill();
            wm_.waitForFinished(Generous);
        }
    }

    // Opens the editor as the tools tree does and waits until the manager has
    // framed it and the editor has put the frame in its place.
    TfrmEditor *Open(ObjectKind kind)
    {
        TfrmEditor *w = OpenEditor(kind, false);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, Generous));
        EXPECT_TRUE(Placed(w)) << "openbox " << (wm_.state() == QProcess::Running ? "runs" : "has ended");
        return w;
    }
    static bool Placed(TfrmEditor *w)
    {
        return WaitFor([&] { return w->frameGeometry() != w->geometry() && !w->PlacementPending(); });
    }

    ScriptedDialogs dialogs_;
    QProcess wm_;
};

TEST_F(UnderWindowManager, AnEditorClosedAndOpenedFiveTimesComesBackExactlyWhereItWas)
{
    TfrmEditor *w = Open(ObjectKind::Text);
    // Where the user put it.
    EXPECT_EQ(w->pos(), QPoint(TfrmEditor::DesignLeft, TfrmEditor::DesignTop));
    w->setGeometry(w->geometry().translated(QPoint(300, 200) - w->pos()));
    ASSERT_TRUE(WaitFor([&] { return w->pos() == QPoint(300, 200); }));
    ASSERT_TRUE(Placed(w));
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        QPointer<TfrmEditor> closing = w;
        w->close();
        ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
        w = Open(ObjectKind::Text);
        EXPECT_TRUE(WaitFor([&] { return w->frameGeometry() == frame; }))
            << w->pos().x() << "," << w->pos().y();
        EXPECT_EQ(w->frameGeometry(), frame);
        EXPECT_EQ(w->geometry(), inner);
    }
}

TEST_F(UnderWindowManager, OpeningAMinimisedEditorAgainRestoresAndRaisesIt)
{
    TfrmEditor *w = Open(ObjectKind::Panel);
    w->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return w->isMinimized(); }));
    EXPECT_EQ(OpenEditor(ObjectKind::Panel, false), w);
    EXPECT_TRUE(WaitFor([&] { return !w->isMinimized() && w->isActiveWindow(); }));
}

TEST_F(UnderWindowManager, TheSecondEditorAtTheSamePlaceOpensOffsetFromTheFirst)
{
    TfrmEditor *text = Open(ObjectKind::Text);
    TfrmEditor *view = Open(ObjectKind::View);
    EXPECT_EQ(view->pos(), text->pos() + QPoint(CascadeStep, CascadeStep));
    EXPECT_TRUE(text->isVisible() && view->isVisible());
}

TEST(FirstPlace, BesideTheScriptsWhereTheScreenHoldsTheWindow)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize frame(900, 660);
    const QPoint design(42, 58);
    struct Case {
        QRect scripts;
        QPoint expected;
    };
    const Case cases[] = {
        {{200, 60, 480, 800}, {680, 60}},    // right of the scripts
        {{1000, 30, 500, 900}, {100, 30}},   // no room on the right: left of them
        {{300, 600, 1000, 300}, {700, 340}}, // neither: the screen's right edge, kept on it
        {{150, 60, 1400, 800}, {0, 60}},     // more room on the left
        {{}, design},                        // the host does not say
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scripts.x());
        EXPECT_EQ(FirstPlace(c.scripts, frame, design, screen), c.expected);
    }
    EXPECT_EQ(ParseScreenRect("10,-20,300,400"), QRect(10, -20, 300, 400));
    for (const char *bad : {"", "1,2,3", "1,2,3,0", "1,2,3,4,5", "a,b,c,d", "1,2,3,4x"})
        EXPECT_TRUE(ParseScreenRect(bad).isEmpty()) << bad;
}

TEST(FreePlace, StepsPastTakenPlacesAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(640, 484);
    struct Case {
        QPoint wanted;
        std::vector<QPoint> taken;
        QPoint expected;
    };
    const Case cases[] = {
        {{42, 58}, {}, {42, 58}},
        {{42, 58}, {{500, 500}}, {42, 58}},
        {{42, 58}, {{42, 58}}, {74, 90}},
        {{42, 58}, {{45, 60}}, {74, 90}},
        {{42, 58}, {{42, 58}, {74, 90}}, {106, 122}},
        // No room further down: back to the screen's corner.
        {{330, 300}, {{330, 300}}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted.x() << "," << c.wanted.y());
        EXPECT_EQ(FreePlace(c.wanted, c.taken, size, screen), c.expected);
    }
}

} // namespace
} // namespace velkora
