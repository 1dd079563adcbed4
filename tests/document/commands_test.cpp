// Each step of the history keeps only what its operation changed; undo and
// redo must still give back exactly the state before and after it, also when
// what is shown changed between steps without a step of its own.
#include "editor/editorDocument.h"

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

TPanelSubElement Element(const std::string &name, int x, int y)
{
    TPanelSubElement element;
    element.name = name;
    element.x = x;
    element.y = y;
    return element;
}

// Shows element `index` in the value list as the window does: the entries
// are replaced by the element's.
void ShowElement(EditorState &state, int index)
{
    const TPanelSubElement &element = state.Model.Elements.at(std::size_t(index));
    state.Values = TKivValues();
    state.Values.Entry(0).ValueText = element.name;
    state.Values.AddValue("x", std::to_string(element.x), 0);
    state.Values.AddValue("y", std::to_string(element.y), 0);
    state.ShownElement = index;
}

void ShowPanelOf(EditorState &state)
{
    state.Values = TKivValues();
    state.Values.Entry(0).ValueText = state.Model.PanelProperties.name;
    for (const char *name : {"pos_x", "pos_y", "layer", "flags"})
        state.Values.AddValue(name, "", 0);
    state.Values.Entry(1).ValueText = state.Model.PanelProperties.pos_x.Text();
    state.ShownElement = ShowPanel;
}

void ReadPanel(EditorDocument &document)
{
    document.Reset([&] {
        EditorState &state = document.State;
        state.Model.Kind = ObjectKind::Panel;
        state.Model.PanelProperties.name = "hud";
        state.Model.PanelProperties.pos_x = ScriptNumber(4);
        state.Model.Elements = {Element("b1", 1, 2), Element("b2", 3, 4), Element("b3", 5, 6)};
        auto origin = std::make_shared<DefinitionOrigin>();
        origin->kind = ObjectKind::Panel;
        origin->source.name = "hud";
        state.Origin = origin;
        ShowPanelOf(state);
    });
}

void Leave(EditorDocument &document, const std::string &name, const std::string &value,
           const std::function<void()> &rules)
{
    const int index = document.State.Values.IndexOf(name);
    ASSERT_GT(index, 0) << name;
    const std::string old = document.State.Values.Entry(index).ValueText;
    document.State.Values.Entry(index).ValueText = value;
    document.LeaveEntry(index, old, rules);
}

struct Operation {
    const char *name;
    // What the user shows before the operation: no step of its own.
    std::function<void(EditorState &)> show;
    std::function<void(EditorDocument &)> run;
};

const std::vector<Operation> &Operations()
{
    static const std::vector<Operation> operations = {
        {"leave an entry whose rules change the record and a far entry", nullptr,
         [](EditorDocument &d) {
             Leave(d, "pos_x", "12", [&] {
                 d.State.Model.PanelProperties.pos_x = ScriptNumber(12);
                 d.State.Values.Entry(d.State.Values.IndexOf("flags")).ValueText = "moved";
             });
         }},
        {"edit the font and lines in a dialog", nullptr,
         [](EditorDocument &d) {
             d.ComplexEdit(1, [&] {
                 d.State.Model.TextFont.name = "big";
                 d.State.Model.TextFont.size = 24;
                 d.State.Model.TextLines = "one\r\ntwo";
             });
         }},
        {"add an element and show it", nullptr,
         [](EditorDocument &d) {
             d.AddElement([&] {
                 d.State.Model.Elements.insert(d.State.Model.Elements.begin() + 1,
                                               Element("new", 9, 9));
                 ShowElement(d.State, 1);
             });
         }},
        {"delete the shown element", [](EditorState &s) { ShowElement(s, 2); },
         [](EditorDocument &d) {
             d.DeleteElement([&] {
                 d.State.Model.Elements.erase(d.State.Model.Elements.begin() + 2);
                 ShowPanelOf(d.State);
             });
         }},
        {"drag the shown element in several moves", [](EditorState &s) { ShowElement(s, 1); },
         [](EditorDocument &d) {
             const int drag = d.BeginDrag();
             for (int x : {10, 20, 30})
                 d.MoveElement(drag, 1, x, x + 1);
         }},
        {"drag an element that is not shown", nullptr,
         [](EditorDocument &d) {
             const int drag = d.BeginDrag();
             d.MoveElement(drag, 0, -7, 8);
             d.MoveElement(drag, 0, -8, 9);
         }},
        {"a read that fails half-way", nullptr,
         [](EditorDocument &d) {
             EXPECT_THROW(d.Reset([&] {
                 d.State.Model.PanelProperties.name = "other";
                 d.State.Model.Elements.clear();
                 ShowPanelOf(d.State);
                 throw std::runtime_error("unreadable");
             }),
                          std::runtime_error);
         }},
    };
    return operations;
}

TEST(EditorCommandsTest, EachOperationIsOneStepThatUndoAndRedoRestoreExactly)
{
    for (const Operation &operation : Operations()) {
        SCOPED_TRACE(operation.name);
        EditorDocument document;
        ReadPanel(document);
        const EditorState read = document.State;
        // An earlier step, so that undo must stop between the two.
        Leave(document, "pos_x", "5",
              [&] { document.State.Model.PanelProperties.pos_x = ScriptNumber(5); });
        const EditorState edited = document.State;
        if (operation.show)
            document.ShowTarget([&] { operation.show(document.State); });
        const EditorState before = document.State;
        operation.run(document);
        const EditorState after = document.State;
        ASSERT_FALSE(after == before);
        ASSERT_EQ(document.History().count(), 2);

        // Undo shows what the step changed, as it was when the step began;
        // the earlier step gives back what it made, not what was shown later.
        document.History().undo();
        EXPECT_TRUE(document.State == before);
        document.History().undo();
        EXPECT_TRUE(document.State == read);
        EXPECT_TRUE(document.Written());
        document.History().redo();
        EXPECT_TRUE(document.State == edited);
        document.History().redo();
        EXPECT_TRUE(document.State == after);

        // What is shown after an undo does not leak into the next step back.
        document.History().undo();
        ShowElement(document.State, 0);
        document.History().undo();
        EXPECT_TRUE(document.State == read);
    }
}

TEST(EditorCommandsTest, ADragIsOneStepUntilAnotherChangeComesBetween)
{
    EditorDocument document;
    ReadPanel(document);
    const EditorState read = document.State;
    int drag = document.BeginDrag();
    for (int x : {7, 8, 9})
        document.MoveElement(drag, 2, x, 0);
    EXPECT_EQ(document.History().count(), 1);
    const EditorState dragged = document.State;

    // Showing the element half-way through a drag cannot be taken back by
    // the moves before it, so the moves after it are a step of their own.
    document.ShowTarget([&] { ShowElement(document.State, 2); });
    const EditorState shown = document.State;
    document.MoveElement(drag, 2, 10, 0);
    document.MoveElement(drag, 2, 11, 0);
    EXPECT_EQ(document.State.Values.GetValue("x"), "11");
    EXPECT_EQ(document.History().count(), 2);
    document.History().undo();
    EXPECT_TRUE(document.State == shown);
    document.History().undo();
    EXPECT_TRUE(document.State == read);
    document.History().redo();
    EXPECT_TRUE(document.State == dragged);
}

} // namespace
} // namespace velkora
