// Several elements at once in the editor controller, without a window: the
// selection, group moves, alignment, distribution, shared values, deleting,
// the clipboard, undo of each, and what each writes back into the script.
#include "editor/editorController.h"
#include "editorOnHost.h"
#include "script/objectWriter.h"

#include <QImage>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

const char *const kPanel = "PANEL p\r\n{\r\n  bmap = back;\r\n"
                           "  button = 10, 10, b10, b10, b10, f1, f2, f3/*,a,*/;\r\n"
                           "  button = 50, 20, b20, b20, b20, f1, f2, f3/*,b,*/;\r\n"
                           "  button = 22, 60, b10, b10, b10, f1, f2, f3/*,c,*/;\r\n"
                           "  flags = visible;\r\n}\r\n";

// Every test starts from the same state: a real script on disk, the panel p picked from it, and
// its three elements a, b and c at indices 0, 1 and 2.
class LayoutTest : public test::EditorOnHost
{
  protected:
    // The order matters: the bitmaps and the script must be on disk before the plugin starts, and
    // the plugin must have read them before p can be picked. A fatal failure anywhere in here
    // keeps the test body from running.
    void SetUp() override
    {
        // An ASSERT that fails inside a called function only leaves that function, so the wrapper
        // is needed to stop this one too.
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        // An element is as large as its picture, so these sizes feed the expected numbers below: a
        // and c are 10 × 10, b is 20 × 10.
        for (const auto &[name, size] : std::map<std::string, QSize>{
                 {"back", {100, 90}}, {"b10", {10, 10}}, {"b20", {20, 10}}}) {
            QImage picture(size, QImage::Format_RGB888);
            picture.fill(qRgb(20, 40, 60));
            ASSERT_TRUE(picture.save(Path(name + ".bmp"), "BMP"));
        }
        Write("main.wdl", std::string("BMAP back = <back.bmp>;\r\nBMAP b10 = <b10.bmp>;\r\n"
                                      "BMAP b20 = <b20.bmp>;\r\n") +
                              kPanel +
                              "function f1() { }\r\nfunction f2() { }\r\nfunction f3() { }\r\n");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
        CharCase = 0;
        controller.Kind = ObjectKind::Panel;
        controller.NewObject();
        ASSERT_TRUE(controller.Pick(Channel(), "p", false, false));
        // The tests index elements 0 to 2 without checking, so the count is settled here.
        ASSERT_EQ(Elements().size(), 3u);
    }
    // This is the live model, not a copy. Fetch it again after a paste, a delete or an undo, as a
    // reference to an element may no longer hold then.
    std::vector<TPanelSubElement> &Elements() { return controller.State().Model.Elements; }
    std::vector<QPoint> Places()
    {
        // All elements are listed in their order, not just the selected ones, so a comparison also
        // notices one that moved when it should have stayed.
        std::vector<QPoint> places;
        for (const TPanelSubElement &e : Elements())
            places.emplace_back(e.x, e.y);
        return places;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const TPanelSubElement &e : Elements())
            names.push_back(e.name);
        return names;
    }
    // The current position in the undo history. The difference between two readings is the number
    // of undo steps made in between.
    int Steps() { return controller.Document.History().index(); }
    // Shows element `index` in the value list, as picking it does.
    void Show(int index)
    {
        // Sets the index and then refills the values from the model; with only one of the two, the
        // value list would describe another element than the one it claims to show. The selection
        // is not touched.
        controller.State().ShownElement = index;
        ShowProperties(controller.State().Model, controller.State().Values, index);
    }

    // The element selector's captions: the panel first, then each element.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> captions;
        for (const EditorController::SelectorItem &item : controller.SelectorItems())
            captions.push_back(item.caption);
        return captions;
    }

    // gtest builds a new fixture for each test, so selection and history never carry over from one
    // test to the next.
    EditorController controller;
};

TEST_F(LayoutTest, SelectsByIndexToggleAllAndRubberBand)
{
    // Given out of order and with a duplicate, the indices come back sorted and each once.
    controller.SelectElements({2, 0, 0});
    EXPECT_EQ(controller.SelectedElements(), (std::vector<int>{0, 2}));
    // From {0, 2}, toggling 1 gives {0, 1, 2}, and toggling 0 then leaves {1, 2}.
    controller.ToggleElement(1);
    controller.ToggleElement(0);
    EXPECT_EQ(controller.SelectedElements(), (std::vector<int>{1, 2}));
    controller.SelectAllElements();
    EXPECT_EQ(controller.SelectedElements(), (std::vector<int>{0, 1, 2}));

    // Panel pixels; a (10..19, 10..19), b (50..69, 20..29), c (22..31, 60..69).
    const struct {
        // Touching is enough. The first band covers 5..10 both ways and meets a in the single
        // pixel 10, 10. The second is dragged up and to the left, and with its corners put in
        // order spans 40..59 by 15..24, which meets part of b. The third ends at column 9, one
        // short of a.
        QRect band;
        // True keeps what was selected before, false replaces it, even with nothing.
        bool add;
        std::vector<int> selected;
    } bands[] = {
        {QRect(5, 5, 6, 6), false, {0}},
        {QRect(60, 25, -20, -10), true, {0, 1}},
        {QRect(0, 0, 10, 100), false, {}},
        {QRect(0, 0, 100, 100), false, {0, 1, 2}},
    };
    // The rows build on each other: the second expects a to be selected still from the first.
    for (const auto &b : bands) {
        controller.SelectElementsInRect(b.band, b.add);
        EXPECT_EQ(controller.SelectedElements(), b.selected);
    }
    // What the value list shows is apart from the selection.
    EXPECT_EQ(controller.State().ShownElement, ShowPanel);
}

TEST_F(LayoutTest, MovesTheSelectionTogetherAsOneStepPerDragOrKey)
{
    // Shown before the snapshot is taken, so that the snapshot holds c's values and the comparison
    // after the undo covers the value list as well.
    Show(2);
    const EditorState before = controller.State();
    const int steps = Steps();
    controller.SelectElements({0, 2});
    // Moves that pass the same number belong to one drag and become one undo step; a new number
    // starts a new step.
    const int drag = controller.BeginDrag();
    // Each move counts from where the one before left off: a goes from 10, 10 to 15, 10 and then
    // to 20, 13, while c goes from 22, 60 to 32, 63. b is not selected and stays.
    controller.MoveSelected(drag, 5, 0);
    controller.MoveSelected(drag, 5, 3);
    EXPECT_EQ(Places(), (std::vector<QPoint>{{20, 13}, {50, 20}, {32, 63}}));
    EXPECT_EQ(controller.State().Values.GetValue("x"), "32");
    EXPECT_EQ(controller.State().Values.GetValue("y"), "63");
    EXPECT_EQ(Steps(), steps + 1);
    // Two arrow keys, two steps.
    controller.MoveSelected(controller.BeginDrag(), 1, 0);
    controller.MoveSelected(controller.BeginDrag(), 1, 0);
    EXPECT_EQ(Steps(), steps + 3);
    // The first two undos take back one key each, the third takes back the whole drag, both of its
    // moves at once.
    controller.Undo();
    controller.Undo();
    EXPECT_EQ(Places(), (std::vector<QPoint>{{20, 13}, {50, 20}, {32, 63}}));
    controller.Undo();
    EXPECT_EQ(controller.State(), before);
    // One redo likewise brings back the whole drag.
    controller.Redo();
    EXPECT_EQ(Places(), (std::vector<QPoint>{{20, 13}, {50, 20}, {32, 63}}));
}

TEST_F(LayoutTest, SnapsTheSelectionAsOneBox)
{
    controller.SelectElements({0, 2});
    // The box of a and c is 10..31 × 10..69; moved 3 left its left edge is 3
    // from the panel's.
    SnapSettings settings;
    // The result is a correction on top of the move asked for: 10 - 7 puts the box's left edge at
    // 3, and -3 more brings it to the panel's edge at 0, which is where the guide is drawn.
    const SnapResult r = controller.SnapSelected(-7, 0, settings);
    EXPECT_EQ(r.dx, -3);
    ASSERT_EQ(r.guides.size(), 1u);
    EXPECT_EQ(r.guides[0].at, 0);
    // At 1600 % it reaches no line three pixels off.
    settings.zoomPercent = 1600;
    // The reach shrinks as the zoom grows: at sixteen times the size, 3 panel pixels are 48 on the
    // view.
    EXPECT_EQ(controller.SnapSelected(-7, 0, settings).dx, 0);
}

TEST_F(LayoutTest, AlignsAndDistributesAsOneStepEach)
{
    // a 10 × 10 at 10, 10; b 20 × 10 at 50, 20; c 10 × 10 at 22, 60. Their
    // box: 10..69 across, 10..69 down.
    const struct {
        const char *what;
        std::function<void(EditorController &)> act;
        // All three places are given, in element order. Edges count past the last pixel, so right
        // is 70 - 10 = 60 for a and 70 - 20 = 50 for b; the centre is (10 + 70) / 2 = 40, which
        // puts a at 35 and b at 30. Distributing keeps the two outermost and evens the gaps by
        // position, not index: across, 60 - 10 - 10 - 20 leaves 20, two gaps of 10, so c lands at
        // 30; down, 60 - 30 leaves 30, two gaps of 15, so b lands at 35.
        std::vector<QPoint> places;
    } cases[] = {
        {"left",
         [](EditorController &c) { c.AlignSelected(Alignment::Left); },
         {{10, 10}, {10, 20}, {10, 60}}},
        {"right",
         [](EditorController &c) { c.AlignSelected(Alignment::Right); },
         {{60, 10}, {50, 20}, {60, 60}}},
        {"top",
         [](EditorController &c) { c.AlignSelected(Alignment::Top); },
         {{10, 10}, {50, 10}, {22, 10}}},
        {"bottom",
         [](EditorController &c) { c.AlignSelected(Alignment::Bottom); },
         {{10, 60}, {50, 60}, {22, 60}}},
        {"centres across",
         [](EditorController &c) { c.AlignSelected(Alignment::HorizontalCentres); },
         {{35, 10}, {30, 20}, {35, 60}}},
        {"centres down",
         [](EditorController &c) { c.AlignSelected(Alignment::VerticalCentres); },
         {{10, 35}, {50, 35}, {22, 35}}},
        {"distributed across",
         [](EditorController &c) { c.DistributeSelected(true); },
         {{10, 10}, {50, 20}, {30, 60}}},
        {"distributed down",
         [](EditorController &c) { c.DistributeSelected(false); },
         {{10, 10}, {50, 35}, {22, 60}}},
    };
    // b is shown, which is why the value list is compared with places[1] below.
    Show(1);
    const EditorState before = controller.State();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Selected anew in every round, so no case depends on what the undo of the one before did
        // to the selection.
        controller.SelectAllElements();
        const int steps = Steps();
        c.act(controller);
        EXPECT_EQ(Places(), c.places);
        // The value list shows where the element it shows went.
        EXPECT_EQ(controller.State().Values.GetValue("x"), std::to_string(c.places[1].x()));
        EXPECT_EQ(controller.State().Values.GetValue("y"), std::to_string(c.places[1].y()));
        // One step, although up to three elements move.
        EXPECT_EQ(Steps(), steps + 1);
        // Also puts the elements back for the next case, whose expected places count from the
        // start.
        controller.Undo();
        EXPECT_EQ(controller.State(), before);
    }
    // Distributing two elements has nothing to space.
    controller.SelectElements({0, 1});
    const int steps = Steps();
    // The two outermost elements stay where they are, so at least three are needed, and a call
    // that changes nothing must not leave an empty step in the history.
    controller.DistributeSelected(true);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(LayoutTest, SharedValuesShowWhatAllHoldAndAnEditReachesEveryOne)
{
    // Nothing returned means that the field is not offered at all, which is different from a field
    // that is offered but whose values differ.
    const auto value = [&](const std::string &name) -> std::optional<SharedField> {
        for (const SharedField &f : controller.SharedValues())
            if (f.name == name)
                return f;
        return std::nullopt;
    };
    controller.SelectElements({0, 2});
    // The last member says that the values differ, and the text is then empty: a has x 10 and c
    // has 22. Both have b10 and f2, so those are shown as they are.
    EXPECT_EQ(value("x"), (SharedField{"x", "", true}));
    EXPECT_EQ(value("bmapon"), (SharedField{"bmapon", "b10", false}));
    EXPECT_EQ(value("functionoff"), (SharedField{"functionoff", "f2", false}));
    // The name is not offered for several elements, since they may not share one.
    EXPECT_FALSE(value("name"));
    controller.SelectElements({0, 1});
    // a and b differ in their picture, so the same field now comes back as differing.
    EXPECT_EQ(value("bmapon"), (SharedField{"bmapon", "", true}));

    Show(1);
    const EditorState before = controller.State();
    const int steps = Steps();
    // Each call is one step, however many elements it reaches. a and b get y 44; c is not selected
    // and keeps 60.
    controller.SetSharedValue("y", "44");
    controller.SetSharedValue("bmapon", "b20");
    EXPECT_EQ(Places(), (std::vector<QPoint>{{10, 44}, {50, 44}, {22, 60}}));
    // The rules load the bitmap, so the element is as wide as its picture.
    EXPECT_EQ(Elements()[0].bmapon.pixels.Width(), 20);
    // b is both shown and selected, so its own value list must follow the shared edit.
    EXPECT_EQ(controller.State().Values.GetValue("y"), "44");
    EXPECT_EQ(value("y"), (SharedField{"y", "44", false}));
    EXPECT_EQ(Steps(), steps + 2);
    // Each keeps a name of its own.
    controller.SetSharedValue("name", "same");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Steps(), steps + 2);
    controller.Undo();
    controller.Undo();
    EXPECT_EQ(controller.State(), before);
}

TEST_F(LayoutTest, WhileSeveralAreSelectedTheValueListShowsAndEditsWhatTheyShare)
{
    // Copied into a map by name, so the checks don't depend on the order of the entries.
    const auto shown = [&] {
        std::map<std::string, std::string> entries;
        for (const TkivValue &entry : controller.ShownEntries().Values)
            entries[entry.ValueName] = entry.ValueText;
        return entries;
    };
    // Stands in for a user leaving a field: finds the entry by name, passes its current text as
    // the old one and the typed text as the new one, and returns the typed text as it stands after
    // the call.
    const auto leave = [&](const std::string &name, std::string typed) {
        const TKivValues &entries = controller.ShownEntries();
        int index = -1;
        for (int i = 0; i < entries.Count(); ++i)
            if (entries.Entry(i).ValueName == name)
                index = i;
        // An ASSERT can't be used in a lambda that returns a value, so the test goes on after a
        // failure here, and the next line must not index with -1.
        EXPECT_GE(index, 0) << name;
        const std::string old = index >= 0 ? entries.Entry(index).ValueText : "";
        bool go = true;
        controller.LeaveEntry(index, typed, old, go, false);
        return typed;
    };
    Show(0);
    // A copy, because the check below is that selecting several elements leaves the object's own
    // values as they were.
    const TKivValues own = controller.State().Values;
    QSignalSpy shownSpy(&controller, &EditorController::EntriesShown);
    QSignalSpy resetSpy(&controller, &EditorController::EntriesReset);

    controller.SelectElements({0, 2});
    EXPECT_TRUE(controller.ShowsSharedEntries());
    EXPECT_EQ(shownSpy.count(), 1);
    std::map<std::string, std::string> entries = shown();
    EXPECT_FALSE(entries.contains("name"));
    EXPECT_EQ(entries["x"], "");
    EXPECT_EQ(entries["bmapon"], "b10");
    EXPECT_EQ(entries["functionoff"], "f2");
    // The shared entries are kept apart from the object's own values, which still describe a.
    EXPECT_EQ(controller.State().Values, own);

    // Passing over a field, or leaving one that differs empty, is no edit.
    const int steps = Steps();
    const EditorState before = controller.State();
    EXPECT_EQ(leave("x", ""), "");
    EXPECT_EQ(leave("bmapon", "b10"), "b10");
    EXPECT_EQ(Steps(), steps);

    // One typed value reaches a and c in a single step; b keeps 50.
    EXPECT_EQ(leave("x", "30"), "30");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Places(), (std::vector<QPoint>{{30, 10}, {50, 20}, {30, 60}}));
    EXPECT_EQ(shown()["x"], "30");
    // a is still the element shown, so its own list takes the new value too.
    EXPECT_EQ(controller.State().Values.GetValue("x"), "30");
    EXPECT_EQ(leave("y", "12"), "12");
    EXPECT_EQ(Places(), (std::vector<QPoint>{{30, 12}, {50, 20}, {30, 12}}));

    controller.Undo();
    controller.Undo();
    EXPECT_EQ(controller.State(), before);
    // The shared entries follow an undo: a and c are back at 10 and 22, so x is empty again.
    EXPECT_EQ(shown()["x"], "");

    // Cleared so that the count below covers only the change back to a single element.
    resetSpy.clear();
    controller.SelectElements({2});
    EXPECT_FALSE(controller.ShowsSharedEntries());
    // The addresses are compared: with one element selected the controller hands out the object's
    // own list itself, not a copy.
    EXPECT_EQ(&controller.ShownEntries(), &controller.State().Values);
    EXPECT_EQ(resetSpy.count(), 1);

    // Another object read: its elements are not the ones selected.
    controller.SelectElements({0, 1});
    // Even picking the same panel again drops the selection, because its indices belong to the
    // elements of the earlier read.
    ASSERT_TRUE(controller.Pick(Channel(), "p", false, false));
    EXPECT_TRUE(controller.SelectedElements().empty());
    EXPECT_FALSE(controller.ShowsSharedEntries());
}

TEST_F(LayoutTest, DeletesTheSelectionAfterOneQuestion)
{
    const EditorState before = controller.State();
    controller.SelectElements({0, 2});
    // The answer the dialogs will give to the next question. With no, the call returns false and
    // nothing is removed.
    dialogs.yesNoAnswers = {false};
    EXPECT_FALSE(controller.DeleteSelected(dialogs));
    EXPECT_EQ(Elements().size(), 3u);
    // Must hold before back() is used, as there would be no request to look at otherwise.
    ASSERT_EQ(dialogs.Count("yesno"), 1);
    EXPECT_EQ(dialogs.requests.back().text, "Delete the 2 selected elements?");

    dialogs.yesNoAnswers = {true};
    const int steps = Steps();
    const std::vector<std::string> items = Items();
    EXPECT_TRUE(controller.DeleteSelected(dialogs));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
    // items holds the panel first, so element i is at i + 1 and b is items[2].
    EXPECT_EQ(Items(), (std::vector<std::string>{items[0], items[2]}));
    EXPECT_TRUE(controller.SelectedElements().empty());
    EXPECT_EQ(Steps(), steps + 1);
    // The dialogs count over the whole test: one question for each call, not one for each element.
    EXPECT_EQ(dialogs.Count("yesno"), 2);
    // A single undo brings back both elements, a before b and c after it.
    controller.Undo();
    EXPECT_EQ(controller.State(), before);
    // An index the undo brought back is no selection.
    EXPECT_TRUE(controller.SelectedElements().empty());
}

TEST_F(LayoutTest, CopiesCutsPastesAndDuplicatesAsElementStatements)
{
    controller.SelectElements({0, 1});
    const std::string copied = controller.CopySelected();
    // The statements come without the panel's indentation, one to a line, each ended by CRLF and
    // with its name in the comment, so the text can be pasted again.
    EXPECT_EQ(copied, "button = 10, 10, b10, b10, b10, f1, f2, f3/*,a,*/;\r\n"
                      "button = 50, 20, b20, b20, b20, f1, f2, f3/*,b,*/;\r\n");
    const int steps = Steps();
    ASSERT_TRUE(controller.PasteElements(copied));
    // A name already taken gets the first free number, starting at _2. The pasted elements go to
    // the end and become the selection.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "a_2", "b_2"}));
    EXPECT_EQ(controller.SelectedElements(), (std::vector<int>{3, 4}));
    EXPECT_EQ(Elements()[4].bmapon.pixels.Width(), 20) << "pictures are loaded";
    EXPECT_EQ(Items().size(), 6u);
    EXPECT_EQ(Steps(), steps + 1);

    controller.SelectElements({0, 2});
    controller.DuplicateSelected();
    // a_2 is taken by the paste above, so the copy of a becomes a_3, while that of c can still be
    // c_2.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "a_2", "b_2", "a_3", "c_2"}));
    // A duplicate is set off by 8 both ways, so it doesn't cover its original: 10 + 8 = 18, and
    // for c 22 + 8 = 30 and 60 + 8 = 68.
    EXPECT_EQ(Places()[5], QPoint(18, 18));
    EXPECT_EQ(Places()[6], QPoint(30, 68));
    EXPECT_EQ(controller.SelectedElements(), (std::vector<int>{5, 6}));
    EXPECT_EQ(Steps(), steps + 2);

    controller.SelectElements({1});
    // Cutting returns the same text as copying would. It goes by index, so b is removed and its
    // copy b_2 stays.
    EXPECT_EQ(controller.CutSelected(), "button = 50, 20, b20, b20, b20, f1, f2, f3/*,b,*/;\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "a_2", "b_2", "a_3", "c_2"}));
    EXPECT_EQ(Steps(), steps + 3);
    // The three undos take back the cut, the duplicate and the paste, in that order.
    controller.Undo();
    controller.Undo();
    controller.Undo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LayoutTest, ASingleDuplicateOrPastedElementIsTheOneShownAndMoved)
{
    const std::string b = "button = 50, 20, b20, b20, b20, f1, f2, f3/*,b,*/;\r\n";
    const struct {
        const char *what;
        std::function<void(EditorController &)> act;
        // Where the new element is after the nudge by -9, -8. A duplicate starts 8 off a, at 18,
        // 18, and ends at 9, 10; a paste keeps the written place 50, 20 and ends at 41, 12.
        QPoint at;
    } cases[] = {
        {"duplicated", [](EditorController &c) { c.DuplicateSelected(); }, {9, 10}},
        {"pasted", [&b](EditorController &c) { ASSERT_TRUE(c.PasteElements(b)); }, {41, 12}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both calls pick an older element, so index 3 being shown and selected afterwards can
        // only come from the act itself.
        controller.SelectElement(1);
        controller.SelectElements({0});
        c.act(controller);
        ASSERT_EQ(Names().size(), 4u);
        EXPECT_EQ(controller.State().ShownElement, 3);
        EXPECT_EQ(controller.SelectedElements(), (std::vector<int>{3}));
        ASSERT_TRUE(controller.Nudge(-9, -8));
        EXPECT_EQ(Places()[3], c.at) << "the new element moves";
        EXPECT_EQ(Places()[0], QPoint(10, 10)) << "the one it came from stays";
        // The first undo takes back the nudge, the second the new element, leaving three for the
        // next case.
        controller.Undo();
        controller.Undo();
        EXPECT_EQ(Names().size(), 3u);
    }
}

TEST_F(LayoutTest, PastesOnlyTextThatHoldsElementStatements)
{
    const struct {
        const char *text;
        // Part of the refusal. One statement of another kind, or a brace that closes the panel,
        // refuses the whole text, even if it also holds proper elements. Where a value is no
        // number, the message names the field and the text found.
        const char *told;
    } refused[] = {
        {"pos_x = 3;", "no element statements"},
        {"", "no element statements"},
        {"BUTTON = 1, 2, b10, b10, b10, f1, f2, f3; pos_x = 4;", "no element statements"},
        {"BUTTON = 1, 2, b10, b10, b10, f1, f2, f3; } panel q { BUTTON = 1, 2, b10, b10, b10, "
         "f1, f2, f3;",
         "no element statements"},
        {"/* BUTTON = 1, 2, b10, b10, b10, f1, f2, f3; */", "no element statements"},
        // Pasted, these would be written back as 0.
        {"button = sym_x, 2, b10, b10, b10, f1, f2, f3;", "x = sym_x is no number"},
        {"hslider = 1, 2, 40, b10, 0, limit + 1, volume;", "max = limit + 1 is no number"},
        {"digits = 1, 2, half, NULL, 1, level;", "len = half is no number"},
    };
    const EditorState before = controller.State();
    for (const auto &r : refused) {
        SCOPED_TRACE(r.text);
        std::string refusal;
        EXPECT_FALSE(controller.PasteElements(r.text, &refusal));
        EXPECT_NE(refusal.find(r.told), std::string::npos) << refusal;
        // A refused paste must leave no trace, so nothing may be added before the whole text has
        // been checked.
        EXPECT_EQ(controller.State(), before);
    }
    // A script's own lines, comments and all.
    EXPECT_TRUE(controller.PasteElements("  // the knob\r\n  hslider = 5, 6, 40, b10, 0, 10, "
                                         "volume/*,a,*/;\r\n  /* done */"));
    // Taken names are counted across kinds of element: a is a button, and the slider named a still
    // becomes a_2.
    EXPECT_EQ(Names().back(), "a_2");
    EXPECT_EQ(Elements().back().len(), 40);
    EXPECT_TRUE(controller.PasteElements("digits = 1, 2, 2.5, NULL, 1, level;"));
    // A length keeps its fraction as a whole number of ten-thousandths: 2.5 × 10000 = 25000.
    EXPECT_EQ(Elements().back().fixedLen(), 25000);
}

// What the script gets: only the statements of the elements an operation
// touched change; the rest keep their bytes.
TEST_F(LayoutTest, WritingBackChangesOnlyTheTouchedElementsStatements)
{
    // Drops the CR of each line, so line endings play no part in the line checks; the comparison
    // of the whole text at the end of each case covers them.
    const auto lines = [](const std::string &text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            all.push_back(line);
        }
        return all;
    };
    const std::string original = controller.FormatObject();
    const std::vector<std::string> read = lines(original);
    // Before any edit the panel is written as it was read. This is what lets the cases use the
    // line numbers of kPanel.
    ASSERT_EQ(read, lines(kPanel));
    // Lines 3, 4 and 5 hold a, b and c.
    const struct {
        const char *what;
        std::function<void(EditorController &)> act;
        std::vector<int> changed;
        // How many lines come on top of those read. Pasting and duplicating add statements and
        // change none.
        int added;
    } cases[] = {
        {"a moved",
         [](EditorController &c) {
             c.SelectElements({0});
             c.MoveSelected(c.BeginDrag(), 3, 0);
         },
         {3},
         0},
        {"a and b aligned at the top",
         [](EditorController &c) {
             c.SelectElements({0, 1});
             c.AlignSelected(Alignment::Top);
         },
         {4},
         0},
        {"a and c given one y",
         [](EditorController &c) {
             c.SelectElements({0, 2});
             c.SetSharedValue("y", "33");
         },
         {3, 5},
         0},
        {"b deleted",
         [this](EditorController &c) {
             c.SelectElements({1});
             dialogs.yesNoAnswers = {true};
             c.DeleteSelected(dialogs);
         },
         {4},
         0},
        {"c pasted",
         [](EditorController &c) {
             c.SelectElements({2});
             c.PasteElements(c.CopySelected());
         },
         {},
         1},
        {"a and b duplicated",
         [](EditorController &c) {
             c.SelectElements({0, 1});
             c.DuplicateSelected();
         },
         {},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.act(controller);
        const std::vector<std::string> written = lines(controller.FormatObject());
        std::vector<std::string> kept;
        for (std::size_t k = 0; k < read.size(); ++k)
            if (std::find(c.changed.begin(), c.changed.end(), int(k)) == c.changed.end())
                kept.push_back(read[k]);
        // Every untouched line is there, in order; touched ones are not.
        auto at = written.begin();
        for (const std::string &line : kept) {
            // Searching on from the last hit, not from the beginning, is what checks the order.
            at = std::find(at, written.end(), line);
            ASSERT_NE(at, written.end()) << line;
        }
        // A changed line's old text may not turn up anywhere, so a new statement written beside
        // the old one would fail.
        for (int k : c.changed)
            EXPECT_EQ(std::find(written.begin(), written.end(), read[std::size_t(k)]),
                      written.end())
                << read[std::size_t(k)];
        // Only the delete takes a line away: 8 lines become 7, while duplicating two makes 10.
        const bool deleted = std::string(c.what) == "b deleted";
        EXPECT_EQ(written.size(), read.size() + std::size_t(c.added) - (deleted ? 1 : 0));
        // Undoes everything the case did, whatever its number of steps, so the next one starts
        // from the script as read.
        while (controller.Document.History().canUndo())
            controller.Undo();
        EXPECT_EQ(controller.FormatObject(), original);
    }
}

} // namespace
} // namespace velkora
