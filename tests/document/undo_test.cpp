// The editor's history: every kind of edit is one step that undo takes back
// exactly and redo replays; reading an object starts a fresh history.
#include "controls/kivValueList.h"
#include "editor/editorDocument.h"
#include "editor/panelElements.h"
#include "windows/editorWindow.h"
#include "editorWindowDriver.h"
#include "editorWindowFixture.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"

#include <host.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

class UndoTest : public test::EditorWindowTest
{
  protected:
    void SetUp() override
    {
        StartWith("panel hud {\r\n  pos_x = 4;\r\n  button = 1, 2, NULL, NULL, NULL, NULL, "
                  "NULL, NULL/*,b1,*/;\r\n}\r\n"
                  "panel other {\r\n  layer = 2;\r\n}\r\n"
                  "text t1 {\r\n  red = 10;\r\n}\r\n");
    }

    void Read(const char *name)
    {
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(name));
        w->ComboBox1Change();
    }
    TKivValueList &List() { return *w->findChild<TKivValueList *>("KivValueList1"); }
    QUndoStack &History() { return w->Controller().Document.History(); }
    // What the window shows must be what the document holds.
    void ExpectShown(const EditorState &state)
    {
        EXPECT_TRUE(w->Controller().Document.State == state);
        EXPECT_EQ(&List().Values(), &w->Controller().Document.State.Values);
        if (w->Kind == ObjectKind::Panel) {
            ASSERT_EQ(std::size_t(w->ComboBoxEx1->count()), state.Model.Elements.size() + 1);
            for (std::size_t i = 0; i < state.Model.Elements.size(); ++i)
                EXPECT_EQ(w->ComboBoxEx1->itemText(int(i) + 1).toStdString(),
                          ElementCaption(state.Model.Elements, i));
            EXPECT_EQ(w->ComboBoxEx1->currentIndex(), state.ShownElement + 1);
        }
        EXPECT_EQ(List().EditorText(), List().GetValue(List().SelectedIndex));
    }
};

TEST_F(UndoTest, EachPanelEditIsOneStepUndoneAndRedoneExactly)
{
    Open(ObjectKind::Panel);
    Read("hud");
    EXPECT_EQ(History().count(), 0);
    // Each step's state before and after; what is shown between steps (the
    // pick of b1) is no step, so undo gives back the state right before a step.
    std::vector<EditorState> before, after;
    const auto step = [&](const std::function<void()> &edit) {
        before.push_back(w->Controller().Document.State);
        edit();
        after.push_back(w->Controller().Document.State);
    };

    step([&] { test::Type(List(), "pos_x", "12"); });
    dialogs.inputAnswers.push_back(std::string("b2"));
    step([&] { w->findChild<QToolButton *>("SpeedButton2")->click(); });
    step([&] { test::Type(List(), "x", "30"); });
    test::PickElement(*w, 1);
    step([&] {
        const int drag = w->Controller().BeginDrag(); // one drag of b1, three moves
        for (int x : {5, 6, 7})
            w->Controller().MoveElement(drag, 0, x, 9);
    });
    EXPECT_EQ(List().GetValue("x"), "7");
    dialogs.yesNoAnswers.push_back(true);
    step([&] { w->findChild<QToolButton *>("SpeedButton9")->click(); });

    ASSERT_EQ(History().count(), int(before.size()));
    EXPECT_EQ(History().undoText(), "Delete element");
    for (std::size_t i = before.size(); i-- > 0;) {
        w->UndoAction->trigger();
        ExpectShown(before[i]);
    }
    EXPECT_FALSE(w->UndoAction->isEnabled());
    for (std::size_t i = 0; i < after.size(); ++i) {
        w->RedoAction->trigger();
        ExpectShown(after[i]);
    }

    // Reading starts afresh.
    Read("other");
    EXPECT_EQ(History().count(), 0);
    EXPECT_FALSE(w->UndoAction->isEnabled());
}

TEST_F(UndoTest, KeysUndoWhatWasTypedAndTheColourDialog)
{
    Open(ObjectKind::Text);
    Read("t1");
    const EditorState read = w->Controller().Document.State;
    TKivValueList &list = List();

    list.SelectRow(test::EntryIndex(list, "red"), true);
    dialogs.colorAnswers.push_back(0x00302010u);
    QTest::mouseClick(list.EditButton, Qt::LeftButton);
    const EditorState coloured = w->Controller().Document.State;
    EXPECT_EQ(list.GetValue("green"), "32");

    // Typed and not left: Ctrl+Z in the edit box takes the typing back as a
    // step of its own, leaving the colour.
    test::TypeOnly(list, "pos_x", "77");
    list.Editor->setFocus();
    QTest::keyClick(list.Editor, Qt::Key_Z, Qt::ControlModifier);
    ExpectShown(coloured);
    QTest::keyClick(list.Editor, Qt::Key_Z, Qt::ControlModifier);
    ExpectShown(read);

    QTest::keyClick(list.Editor, Qt::Key_Y, Qt::ControlModifier);
    ExpectShown(coloured);
    QTest::keyClick(list.Editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list.GetValue("pos_x"), "77");
}

// The steps' names reach the user through the buttons' tooltips and the
// list's context menu, so they come from the language file like every text.
TEST_F(UndoTest, StepsAreNamedInTheLanguageOfTheLanguageFile)
{
    SetLanguageFilePath(LibraryDir() + "deutsch.ini");
    Open(ObjectKind::Panel);
    Read("hud");
    const QString undoKey = w->UndoAction->shortcut().toString(QKeySequence::NativeText);
    const QString redoKey = w->RedoAction->shortcut().toString(QKeySequence::NativeText);
    EXPECT_EQ(w->UndoAction->text(), QString::fromUtf8("&Rückgängig"));
    EXPECT_EQ(w->UndoAction->toolTip(), QString::fromUtf8("Rückgängig (%1)").arg(undoKey));

    test::Type(List(), "pos_x", "12");
    EXPECT_EQ(History().undoText(), QString::fromUtf8("pos_x ändern"));
    EXPECT_EQ(w->UndoAction->toolTip(),
              QString::fromUtf8("Rückgängig: pos_x ändern (%1)").arg(undoKey));

    dialogs.inputAnswers.push_back(std::string("b2"));
    w->findChild<QToolButton *>("SpeedButton2")->click();
    EXPECT_EQ(History().undoText(), QString::fromUtf8("Element hinzufügen"));
    w->UndoAction->trigger();
    EXPECT_EQ(w->RedoAction->toolTip(),
              QString::fromUtf8("Wiederholen: Element hinzufügen (%1)").arg(redoKey));
    SetLanguageFilePath("");
}

// Where the values were read from belongs to the values: after a read that
// failed halfway the replace writes over neither object's definition with
// the other's statements, and undo gives back the earlier object together
// with the definition it came from.
class OriginUndoTest : public UndoTest
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteFile("res.wdl", "bmap pic = <pic.bmp>;\r\n"));
        StartWith(kScript);
    }
    void SelectAndReplace()
    {
        w->findChild<QPushButton *>("Button2")->click();
        w->findChild<QPushButton *>("Button1")->click();
    }

    static constexpr const char *kScript = "include <res.wdl>;\r\n"
                                           "panel a {\r\n  pos_x = 4; // keep\r\n"
                                           "  PAN_MAP back;\r\n}\r\n"
                                           "panel b {\r\n  layer = 2;\r\n  bmap = pic;\r\n}\r\n";
};

TEST_F(OriginUndoTest, UndoOfAFailedReadGivesBackTheDefinitionTheObjectCameFrom)
{
    Open(ObjectKind::Panel);
    Read("a");
    test::Type(List(), "pos_x", "12");
    // The file that defines b's bitmap cannot be read any more: reading b
    // stops once its own properties are in.
    ASSERT_TRUE(QFile::remove(dir.filePath("res.wdl")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("res.wdl"));
    EXPECT_ANY_THROW(Read("b"));
    ASSERT_EQ(List().GetValue(0), "b");
    EXPECT_EQ(w->Controller().Document.State.Origin, nullptr);

    // Half of b is no edit of a's definition: b is written afresh and a's
    // statements stay where they are.
    SelectAndReplace();
    const std::string halfRead = Script();
    EXPECT_EQ(halfRead.substr(0, halfRead.find("panel b")),
              std::string(kScript).substr(0, std::string(kScript).find("panel b")));
    EXPECT_EQ(halfRead.find("PAN_MAP"), halfRead.rfind("PAN_MAP"));
    EXPECT_EQ(halfRead.find("keep"), halfRead.rfind("keep"));

    w->UndoAction->trigger();
    ASSERT_EQ(List().GetValue(0), "a");
    ASSERT_NE(w->Controller().Document.State.Origin, nullptr);
    EXPECT_EQ(w->Controller().Document.State.Origin->source.name, "a");
    SelectAndReplace();
    const std::string written = Script();
    EXPECT_EQ(written.substr(0, written.find("panel b")),
              "include <res.wdl>;\r\npanel a {\r\n  pos_x = 12; // keep\r\n  PAN_MAP back;\r\n}\r\n");
    EXPECT_EQ(written.substr(written.find("panel b")), halfRead.substr(halfRead.find("panel b")));

    w->RedoAction->trigger();
    EXPECT_EQ(List().GetValue(0), "b");
    EXPECT_EQ(w->Controller().Document.State.Origin, nullptr);
}

TEST(EditorDocumentTest, DragsMergeByDragAndCancelledAddsLeaveNoStep)
{
    EditorDocument document;
    document.State.Model.Elements.resize(2);
    int drag = document.BeginDrag();
    document.MoveElement(drag, 0, 5, 5);
    document.MoveElement(drag, 0, 6, 6);
    EXPECT_EQ(document.History().count(), 1);
    document.MoveElement(drag, 1, 1, 1); // another element: a step of its own
    drag = document.BeginDrag();
    document.MoveElement(drag, 0, 8, 8); // the next drag of the first: too
    EXPECT_EQ(document.History().count(), 3);
    drag = document.BeginDrag();
    document.MoveElement(drag, 0, 9, 9);
    document.MoveElement(drag, 0, 8, 8); // back where it started: no step
    EXPECT_EQ(document.History().count(), 3);

    document.AddElement([&] { document.State.ShownElement = 1; }); // asked, cancelled
    EXPECT_EQ(document.History().count(), 3);
    document.History().undo();
    EXPECT_EQ(document.State.Model.Elements[0].x, 6);
    EXPECT_EQ(document.State.Model.Elements[1].x, 1);
}

TEST(EditorDocumentTest, AFailedReadIsUndoneAndAReadOfNothingKeepsTheHistory)
{
    EditorDocument document;
    document.Edit("edit", [&] { document.State.Model.TextLines = "mine"; });
    document.Reset([] {}); // the host did not know the object
    EXPECT_EQ(document.History().count(), 1);

    EXPECT_THROW(document.Reset([&] {
        document.State.Model.TextLines = "half read";
        throw std::runtime_error("unreadable");
    }),
                 std::runtime_error);
    EXPECT_EQ(document.History().count(), 2);
    document.History().undo();
    EXPECT_EQ(document.State.Model.TextLines, "mine");

    document.Reset([&] { document.State.Model.TextLines = "read"; });
    EXPECT_EQ(document.History().count(), 0);
}

} // namespace
} // namespace velkora
