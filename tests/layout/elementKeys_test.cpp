// The Panel editor's element keys without a window: what they act on, when
// each applies, and the element statements on the system clipboard between
// two editors and from script text.
#include "editor/editorController.h"
#include "editor/elementKeys.h"
#include "editorOnHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <string>
#include <vector>

namespace velkora
{
namespace
{

// Covers the element keys from the rule that enables them to their effect on two editors. The
// table test passes plain counts to ActionsEnabled(); the fixture tests start the plugin on a
// script with two panels and pick one into each editor. Copy and cut write element statements to
// the clipboard, and paste reads them back, so the clipboard is the path between the editors. The
// actions work on the elements ActedElements() gives, so each test selects first. Undo is used
// both as a check and to restore the state for the next step.
TEST(ElementKeys, EachEntryAppliesOnlyWhereItCan)
{
    struct Case {
        int acted, elements;
        bool hasElements, clipboard;
        ElementActionsEnabled expected;
    };
    const Case cases[] = {
        // A Text or View editor offers none of them.
        {2, 3, false, true, {}},
        {0, 0, true, false, {false, false, false, false, false}},
        {0, 2, true, true, {true, false, true, false, false}},
        {1, 2, true, false, {true, true, false, false, false}},
        {2, 2, true, false, {true, true, false, true, false}},
        {3, 5, true, true, {true, true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.acted) + " of " + std::to_string(c.elements));
        EXPECT_EQ(ActionsEnabled(c.acted, c.elements, c.hasElements, c.clipboard), c.expected);
    }
}

class ElementKeysTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        // A fatal failure in a called function ends that function alone, so the wrapper is needed
        // to stop SetUp() as well.
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        QImage picture(QSize(10, 10), QImage::Format_RGB888);
        picture.fill(qRgb(20, 40, 60));
        ASSERT_TRUE(picture.save(Path("b10.bmp"), "BMP"));
        // Both panels have an element named knob, so pasting from one to the other meets a name
        // already taken, while lever is free in panel two.
        Write("main.wdl", "BMAP b10 = <b10.bmp>;\r\n"
                          "PANEL one\r\n{\r\n  bmap = b10;\r\n"
                          "  button = 10, 10, b10, b10, b10, NULL, NULL, NULL/*,knob,*/;\r\n"
                          "  button = 30, 10, b10, b10, b10, NULL, NULL, NULL/*,lever,*/;\r\n}\r\n"
                          "PANEL two\r\n{\r\n  bmap = b10;\r\n"
                          "  button = 5, 5, b10, b10, b10, NULL, NULL, NULL/*,knob,*/;\r\n}\r\n");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
        for (auto [editor, name] : {std::pair{&first, "one"}, std::pair{&second, "two"}}) {
            // The kind is set before NewObject() and Pick(), so that both work on a panel.
            editor->Kind = ObjectKind::Panel;
            editor->NewObject();
            ASSERT_TRUE(editor->Pick(Channel(), name, false, false));
        }
        // The clipboard is shared by the whole process and would otherwise carry text over from
        // the test before.
        clipboard().clear();
    }
    static QClipboard &clipboard() { return *QGuiApplication::clipboard(); }
    // Gives each element as name@x,y, so one comparison covers names, places and order.
    static std::vector<std::string> Names(const EditorController &c)
    {
        std::vector<std::string> names;
        for (const TPanelSubElement &e : c.State().Model.Elements)
            names.push_back(e.name + "@" + std::to_string(e.x) + "," + std::to_string(e.y));
        return names;
    }

    EditorController first;
    EditorController second;
};

// Without elements selected together the keys act on the element shown.
TEST_F(ElementKeysTest, ActOnTheSelectionElseOnTheElementShown)
{
    EXPECT_TRUE(ActedElements(first).empty());
    EXPECT_FALSE(CopyElements(first, clipboard()));
    EXPECT_TRUE(clipboard().text().isEmpty());
    // SelectElement() counts from 1 and takes 0 for none, while SelectElements() and
    // ActedElements() use indices from 0: selecting 2 acts on index 1.
    first.SelectElement(2);
    EXPECT_EQ(ActedElements(first), (std::vector<int>{1}));
    first.SelectElements({0, 1});
    EXPECT_EQ(ActedElements(first), (std::vector<int>{0, 1}));
    first.SelectElement(0);
    first.SelectElements({});
    EXPECT_TRUE(ActedElements(first).empty());
}

TEST_F(ElementKeysTest, CopiedElementsPasteIntoAnotherEditorWithNamesMadeUnique)
{
    first.SelectElement(1);
    ASSERT_TRUE(CopyElements(first, clipboard()));
    // Plain text a script takes as it stands.
    EXPECT_EQ(clipboard().text().toStdString(),
              "button = 10, 10, b10, b10, b10, NULL, NULL, NULL/*,knob,*/;\r\n");
    std::string refusal;
    ASSERT_TRUE(PasteClipboard(second, clipboard(), refusal));
    EXPECT_EQ(refusal, "");
    // The pasted knob keeps its place at 10,10 and gets the first free number as a suffix; the
    // knob already there is not renamed.
    EXPECT_EQ(Names(second), (std::vector<std::string>{"knob@5,5", "knob_2@10,10"}));
    EXPECT_EQ(second.SelectedElements(), (std::vector<int>{1}));
    // Its pictures came along, as for one read with the panel.
    const TPanelSubElement &read = first.State().Model.Elements[0];
    // Both references point into the editors' element lists, so they are taken after the paste and
    // must not be used after the Undo() below, which removes the pasted element.
    const TPanelSubElement &pasted = second.State().Model.Elements[1];
    ASSERT_EQ(read.bmapon.pixels.Width(), 10);
    // The widths are compared with the element read from the script and not with 10, so a picture
    // that is empty there has to be empty here too.
    for (auto picture : {&TPanelSubElement::bmap, &TPanelSubElement::bmapon,
                         &TPanelSubElement::bmapoff, &TPanelSubElement::bmapover})
        EXPECT_EQ((pasted.*picture).pixels.Width(), (read.*picture).pixels.Width());
    second.Undo();
    EXPECT_EQ(Names(second), (std::vector<std::string>{"knob@5,5"}));

    // Cut is one step: the text on the clipboard, the elements gone, and back with undo.
    first.SelectElements({0, 1});
    ASSERT_TRUE(CutElements(first, clipboard()));
    EXPECT_TRUE(first.State().Model.Elements.empty());
    // One line for each of the two elements cut.
    EXPECT_EQ(clipboard().text().count(QChar('\n')), 2);
    first.Undo();
    EXPECT_EQ(Names(first), (std::vector<std::string>{"knob@10,10", "lever@30,10"}));
}

TEST_F(ElementKeysTest, ScriptTextPastesAsElementsAndOtherTextIsRefusedWithItsReason)
{
    struct Case {
        const char *text;
        bool pasted;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"  button = 1, 2, b10, b10, b10, NULL, NULL, NULL/*,lever,*/;\n",
         true,
         {"knob@5,5", "lever@1,2"}},
        {"pos_x = 4;", false, {"knob@5,5"}},
        {"hello", false, {"knob@5,5"}},
        {"button = 1, 2, b10, b10, b10, NULL, NULL, NULL; }", false, {"knob@5,5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The position in the undo history shows that a refused paste adds no step and an accepted
        // one adds exactly one.
        const int steps = second.Document.History().index();
        clipboard().setText(QString::fromLatin1(c.text));
        std::string refusal;
        EXPECT_EQ(PasteClipboard(second, clipboard(), refusal), c.pasted);
        // A reason is given exactly when the paste is refused. In the last case the button
        // statement is complete, but the brace after it makes the whole text refused.
        EXPECT_EQ(refusal.empty(), c.pasted) << refusal;
        EXPECT_EQ(Names(second), c.names);
        EXPECT_EQ(second.Document.History().index(), steps + (c.pasted ? 1 : 0));
        // Takes the pasted element out again, since the next case expects knob alone.
        if (c.pasted)
            second.Undo();
    }
}

TEST_F(ElementKeysTest, DuplicateAndDeleteTakeTheElementShown)
{
    first.SelectElement(2);
    ASSERT_TRUE(DuplicateElements(first));
    // The copy is added at the end, 8 pixels right and down from its source: 30,10 becomes 38,18.
    EXPECT_EQ(Names(first),
              (std::vector<std::string>{"knob@10,10", "lever@30,10", "lever_2@38,18"}));
    // Indices 0 and 2 are knob and lever_2, so the lever between them has to survive. Deleting
    // asks once for both, and the scripted answer is yes.
    first.SelectElements({0, 2});
    dialogs.yesNoAnswers = {true};
    ASSERT_TRUE(DeleteElements(first, dialogs));
    EXPECT_EQ(dialogs.Count("yesno"), 1);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"lever@30,10"}));
}

} // namespace
} // namespace velkora
