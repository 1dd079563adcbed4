// The host's "script:edited" events: gathered while the user types, one per
// script once the typing pauses, with lines that hold every change.
#include <editnotifier.h>
#include <editorcontrol.h>
#include <workspace.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace velkora::host
{
namespace
{

struct Sent {
    QString path;
    int first;
    int last;
    bool operator==(const Sent &) const = default;
};

class EditNotifierTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.path() + "/a.wdl";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("line0\nline1\nline2\nline3\nline4\nline5\n");
        f.close();
        QString error;
        ASSERT_TRUE(workspace.openScript(path, &error)) << error.toStdString();
        // A borrowed pointer to the workspace's control for this script; the cast relies on the
        // workspace having made an in-memory control.
        control = static_cast<MemoryEditorControl *>(workspace.control(path).get());
        // Connected once the script is open, so `sent` holds nothing from the opening itself.
        QObject::connect(&notifier, &ScriptEditNotifier::edited,
                         [this](const QString &p, int first, int last) {
                             sent.push_back({p, first, last});
                         });
    }
    // Edits as a user would, through the selection: equal ends insert, and an empty text deletes.
    void Replace(TextPos from, TextPos to, const QString &text)
    {
        control->setSelection({from, to});
        control->replaceSelection(text);
    }
    void Insert(int line, int column, const QString &text)
    {
        Replace({line, column}, {line, column}, text);
    }

    QTemporaryDir dir;
    QString path;
    Workspace workspace;
    // Declared after the workspace it refers to, so it is destroyed before it.
    ScriptEditNotifier notifier{workspace};
    MemoryEditorControl *control = nullptr;
    std::vector<Sent> sent;
};

TEST_F(EditNotifierTest, EditsOfOnePauseBecomeOneEventWhoseLinesHoldThemAll)
{
    struct Edit {
        TextPos from, to;
        const char *text;
    };
    const struct {
        const char *name;
        std::vector<Edit> edits;
        int first, last;
    } cases[] = {
        {"one key", {{{2, 1}, {2, 1}, "x"}}, 2, 2},
        {"a line break", {{{2, 1}, {2, 1}, "\n"}}, 2, 3},
        {"keys on two lines", {{{1, 0}, {1, 0}, "a"}, {{4, 0}, {4, 0}, "b"}}, 1, 4},
        // The later edit adds two lines above the earlier one, which moves down.
        {"lines added above", {{{4, 0}, {4, 0}, "q"}, {{1, 0}, {1, 0}, "\n\n"}}, 1, 6},
        // Lines removed above move the earlier edit up.
        {"lines removed above", {{{4, 0}, {4, 0}, "q"}, {{1, 0}, {3, 0}, ""}}, 1, 2},
        {"a replaced word", {{{3, 0}, {3, 5}, "zz"}}, 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Putting the starting text back can count as an edit itself. Flushing and clearing
        // afterwards leaves the case with nothing but its own edits.
        control->setText("line0\nline1\nline2\nline3\nline4\nline5\n");
        notifier.flush();
        sent.clear();
        for (const Edit &e : c.edits)
            Replace(e.from, e.to, QString::fromLatin1(e.text));
        // The event loop does not run between these edits, so the pause cannot end by itself and
        // flush() alone decides when the event goes out.
        EXPECT_TRUE(sent.empty());
        ASSERT_TRUE(notifier.pending());
        notifier.flush();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Sent{path, c.first, c.last}));
        EXPECT_FALSE(notifier.pending());
    }
    // The undo of the last case's edit is an edit of those lines too.
    sent.clear();
    ASSERT_TRUE(control->undo());
    notifier.flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Sent{path, 3, 3}));
    EXPECT_EQ(control->line(3), "line3");
}

TEST_F(EditNotifierTest, TellsOnceTheTypingPausesAndNotAfterTheScriptCloses)
{
    Insert(0, 0, "a");
    QElapsedTimer clock;
    clock.start();
    // The pause is timed by the event loop, so events are processed here until the notifier
    // speaks. The 5000 ms limit turns a notifier that stays silent into a failure instead of a
    // hang.
    while (sent.empty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(sent.size(), 1u);
    // Half the pause is enough to tell a delayed event from an immediate one, and leaves room for
    // the clock having started after the edit and for a coarse timer.
    EXPECT_GE(clock.elapsed(), ScriptEditNotifier::kPauseMs / 2);

    sent.clear();
    Insert(0, 0, "b");
    // Closing drops what was gathered, so even an explicit flush has nothing to send for a script
    // that is gone.
    ASSERT_TRUE(workspace.closeScript(path));
    EXPECT_FALSE(notifier.pending());
    notifier.flush();
    EXPECT_TRUE(sent.empty());
}

TEST(EditEventItem, PutsTheLinesBeforeTheFileSoAColonInItNeedsNoEscape)
{
    // A reader can split at the first two colons and take the rest as the path, whatever it
    // contains.
    EXPECT_EQ(ScriptEditNotifier::EventItem("/p/a:b.wdl", 3, 7), "3:7:/p/a:b.wdl");
}

TEST(MemoryControlUndo, GroupedReplacementsUndoAsOneStepAndRedo)
{
    MemoryEditorControl control("abc\ndef\n");
    // Calls nest, and the step ends with the outermost endUndoAction. The two replacements inside
    // come back together, while the "!" typed after the group is a step of its own.
    control.beginUndoAction();
    control.setSelection({{0, 1}, {0, 2}});
    control.replaceSelection("XY");
    control.beginUndoAction(); // nested: still the same step
    control.setSelection({{1, 0}, {1, 0}});
    control.replaceSelection("Z");
    control.endUndoAction();
    control.endUndoAction();
    control.setSelection({{1, 0}, {1, 0}});
    control.replaceSelection("!");
    EXPECT_EQ(control.text(), "aXYc\n!Zdef\n");

    ASSERT_TRUE(control.undo());
    EXPECT_EQ(control.text(), "aXYc\nZdef\n");
    ASSERT_TRUE(control.undo());
    EXPECT_EQ(control.text(), "abc\ndef\n");
    // Both steps are undone by now, so a further undo reports false.
    EXPECT_FALSE(control.undo());
    ASSERT_TRUE(control.redo());
    EXPECT_EQ(control.text(), "aXYc\nZdef\n");
    // A new edit drops what could be redone.
    control.replaceSelection("?");
    EXPECT_FALSE(control.redo());
}

} // namespace
} // namespace velkora::host
