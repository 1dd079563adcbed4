// The editor controller without any window, over a project on the host core.
#include "controllerEntries.h"
#include "editor/editorController.h"
#include "editor/editorKind.h"
#include "editor/previewSwitch.h"
#include "editorOnHost.h"
#include "platform/codePage.h"

#include <editorcontrol.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>

#include <functional>
#include <string>

namespace velkora
{
namespace
{

class ControllerTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        Write("main.wdl",
              "text t { pos_x = 1; }\r\n"
              "panel p {\n  pos_x = 1;\n  button = 4, 5, NULL, NULL, NULL, f1, f2, f3;\n}\r\n"
              "view v { pos_x = 1; }\r\n"
              "function f1() { }\r\nfunction f2() { }\r\nfunction f3() { }\r\n");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
        CharCase = 0;
    }
    void Start(ObjectKind kind)
    {
        controller.Kind = kind;
        controller.NewObject();
    }
    void Leave(const std::string &name, const std::string &typed)
    {
        test::LeaveAsTyped(controller, name, typed);
    }
    std::string Value(const std::string &name) { return controller.State().Values.GetValue(name); }

    EditorController controller;
};

TEST_F(ControllerTest, PickLeaveWriteAndUndoOnEachKind)
{
    const struct {
        ObjectKind kind;
        const char *name;
        const char *written;
    } cases[] = {
        {ObjectKind::Text, "t", "text t { pos_x = 25; }"},
        {ObjectKind::Panel, "p",
         "panel p {\n  pos_x = 25;\n  button = 4, 5, NULL, NULL, NULL, f1, f2, f3;\n}"},
        {ObjectKind::View, "v", "view v { pos_x = 25; }"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.kind);
        ASSERT_TRUE(controller.Pick(Channel(), c.name, false, false));
        EXPECT_EQ(controller.ReadEntry, c.name);
        EXPECT_EQ(Value("name"), c.name);
        EXPECT_EQ(Value("pos_x"), "1");
        EXPECT_TRUE(controller.Document.Written());

        const EditorState before = controller.State();
        QSignalSpy changed(&controller, &EditorController::PropertyChanged);
        Leave("pos_x", "25");
        EXPECT_EQ(Value("pos_x"), "25");
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toInt(), controller.State().Values.IndexOf("pos_x"));
        EXPECT_FALSE(controller.Document.Written());

        EXPECT_EQ(controller.FormatObject(), c.written);

        controller.Undo();
        EXPECT_EQ(controller.State(), before);
        EXPECT_TRUE(controller.Document.Written());
        controller.Redo();
        EXPECT_EQ(Value("pos_x"), "25");
    }
    EXPECT_FALSE(controller.Pick(Channel(), "nothing", false, false));
    EXPECT_EQ(controller.ReadEntry, "v");
}

TEST_F(ControllerTest, PanelElementsAreAddedDraggedInOneStepAndDeleted)
{
    Start(ObjectKind::Panel);
    ASSERT_TRUE(controller.Pick(Channel(), "p", false, false));
    std::vector<TPanelSubElement> &elements = controller.State().Model.Elements;
    ASSERT_EQ(elements.size(), 1u);
    QUndoStack &history = controller.Document.History();
    const int steps = history.count();

    dialogs.inputAnswers = {std::string("knob")};
    controller.AddElement(1, dialogs);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].name, "knob");
    EXPECT_EQ(history.count(), steps + 1);
    // A cancelled name adds nothing and makes no step.
    dialogs.inputAnswers = {std::nullopt};
    controller.AddElement(1, dialogs);
    EXPECT_EQ(elements.size(), 2u);
    EXPECT_EQ(history.count(), steps + 1);

    const EditorState beforeDrag = controller.State();
    const int drag = controller.BeginDrag();
    controller.MoveElement(drag, 0, 10, 11);
    controller.MoveElement(drag, 0, 30, 31);
    EXPECT_EQ(elements[0].x, 30);
    EXPECT_EQ(elements[0].y, 31);
    EXPECT_EQ(history.count(), steps + 2);
    controller.Undo();
    EXPECT_EQ(controller.State(), beforeDrag);

    controller.SelectElement(1); // the button
    EXPECT_EQ(controller.State().ShownElement, 0);
    EXPECT_EQ(Value("name"), elements[0].name);
    const EditorState beforeDelete = controller.State();
    dialogs.yesNoAnswers = {false};
    controller.DeleteElement(dialogs);
    EXPECT_EQ(controller.State().Model.Elements.size(), 2u);
    dialogs.yesNoAnswers = {true};
    controller.DeleteElement(dialogs);
    ASSERT_EQ(controller.State().Model.Elements.size(), 1u);
    EXPECT_EQ(controller.State().Model.Elements[0].name, "knob");
    EXPECT_EQ(controller.SelectedItem(), 0) << "the panel is shown";
    controller.Undo();
    EXPECT_EQ(controller.State(), beforeDelete);
    ASSERT_EQ(controller.SelectorItems().size(), 3u);
    EXPECT_EQ(controller.SelectedItem(), 1);
}

TEST_F(ControllerTest, APressSelectsWhatItHitsAndADragOrAnArrowMovesItAsOneStepEach)
{
    QImage bitmap(4, 3, QImage::Format_RGB888);
    bitmap.fill(qRgb(200, 10, 30));
    ASSERT_TRUE(bitmap.save(Path("back.bmp"), "BMP"));
    Write("ui.wdl", "BMAP back = <back.bmp>;\n"
                    "PANEL q\n{\n  pos_x = 0;\n  pos_y = 0;\n"
                    "  button = 10, 20, back, back, back, NULL, NULL, NULL;\n}\n");
    ASSERT_NO_FATAL_FAILURE(StartPlugin("ui.wdl"));
    Start(ObjectKind::Panel);
    ASSERT_TRUE(controller.Pick(Channel(), "q", false, false));
    ASSERT_EQ(controller.SelectorItems().size(), 2u);
    EXPECT_EQ(controller.SelectorItems()[0].caption, "Panel q");
    EXPECT_EQ(controller.SelectorItems()[1].indent, 1);
    QUndoStack &history = controller.Document.History();
    const int steps = history.count();
    QSignalSpy selections(&controller, &EditorController::SelectionChanged);
    QSignalSpy commits(&controller, &EditorController::CommitRequested);

    controller.Press(12, 22, true);
    EXPECT_EQ(controller.SelectedItem(), 1);
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(selections[0][0].toInt(), 1);
    EXPECT_GE(commits.count(), 1) << "what was typed goes to what was shown";
    EXPECT_EQ(controller.State().ShownElement, 0);
    const EditorState pressed = controller.State();

    // Held where it was grabbed, two pixels in from its corner.
    controller.DragTo(20, 30);
    controller.DragTo(30, 40);
    controller.Release();
    const TPanelSubElement &button = controller.State().Model.Elements[0];
    EXPECT_EQ(button.x, 28);
    EXPECT_EQ(button.y, 38);
    EXPECT_EQ(Value("x"), "28");
    EXPECT_EQ(controller.SelectorItems()[1].caption.find("10, 20"), std::string::npos)
        << "the caption follows the place";
    EXPECT_EQ(history.count(), steps + 1);

    EXPECT_TRUE(controller.Nudge(-1, 0));
    EXPECT_TRUE(controller.Nudge(0, 10));
    EXPECT_EQ(button.x, 27);
    EXPECT_EQ(button.y, 48);
    EXPECT_EQ(history.count(), steps + 3);
    for (int i = 0; i < 3; ++i)
        controller.Undo();
    EXPECT_EQ(controller.State(), pressed);

    // Off every element the press shows the panel and takes hold of nothing.
    controller.Press(100, 100, true);
    EXPECT_EQ(controller.SelectedItem(), 0);
    EXPECT_EQ(controller.State().ShownElement, ShowPanel);
    EXPECT_EQ(Value("name"), "q");
    controller.DragTo(120, 120);
    controller.Release();
    EXPECT_EQ(controller.State().Model.Elements[0].x, 10);

    Start(ObjectKind::Text);
    EXPECT_FALSE(controller.Nudge(1, 0)) << "a text has no elements";
}

TEST_F(ControllerTest, ChoosingAnotherObjectAsksAboutUnwrittenEditsFirst)
{
    const std::string script = "text a { pos_x = 1; }\r\ntext b { pos_x = 2; }\r\n";
    Write("two.wdl", script);
    ASSERT_NO_FATAL_FAILURE(StartPlugin("two.wdl"));
    // Writing comes last: it changes the script the others read.
    const struct {
        int answer; // write, discard, cancel
        bool chosen;
        const char *entry;
        const char *script;
    } cases[] = {
        {2, false, "a", "text a { pos_x = 1; }\r\ntext b { pos_x = 2; }\r\n"},
        {1, true, "b", "text a { pos_x = 1; }\r\ntext b { pos_x = 2; }\r\n"},
        {0, true, "b", "text a { pos_x = 25; }\r\ntext b { pos_x = 2; }\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        Start(ObjectKind::Text);
        ASSERT_TRUE(controller.Choose("a", false));
        EXPECT_FALSE(controller.HasUnwrittenEdits());
        EXPECT_TRUE(controller.HasUnwrittenEdits(true)) << "typed text counts";
        QSignalSpy unwritten(&controller, &EditorController::UnwrittenChanged);
        Leave("pos_x", "25");
        EXPECT_TRUE(controller.HasUnwrittenEdits());
        EXPECT_GE(unwritten.count(), 1);

        const std::size_t asked = dialogs.requests.size();
        dialogs.choiceAnswers = {c.answer};
        EXPECT_EQ(controller.Choose("b", false), c.chosen);
        EXPECT_GT(dialogs.requests.size(), asked);
        EXPECT_EQ(controller.ReadEntry, c.entry);
        EXPECT_EQ(Value("pos_x"), c.chosen ? "2" : "25");
        EXPECT_EQ(controller.HasUnwrittenEdits(), !c.chosen);
        EXPECT_EQ(FromQString(host.workspace().control(Path("two.wdl"))->text()), c.script);
    }
    controller.DiscardUnwritten();
    EXPECT_FALSE(controller.HasUnwrittenEdits());
}

// Each kind's own preview: a Text and a Panel draw their picture once switched
// on, and tell how long the drawing took; a View leaves its picture to the window.
TEST_F(ControllerTest, ASwitchedOnPreviewDrawsAsItsKindDoes)
{
    const struct {
        ObjectKind kind;
        const char *name;
        bool drawn;
    } cases[] = {
        {ObjectKind::Text, "t", true},
        {ObjectKind::Panel, "p", true},
        {ObjectKind::View, "v", false},
    };
    const QSize area(64, 48);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.kind);
        ASSERT_TRUE(controller.Pick(Channel(), c.name, false, false));
        controller.SizePreview(area);
        QSignalSpy pictures(&controller, &EditorController::PictureChanged);
        QSignalSpy timings(&controller, &EditorController::TimingChanged);
        controller.SetPreviewOn(true);
        EXPECT_TRUE(controller.PreviewOn());
        EXPECT_EQ(pictures.count() > 0, c.drawn);
        EXPECT_EQ(timings.count() > 0, c.drawn);
        EXPECT_EQ(controller.Preview.PreviewBitmap.size(), c.drawn ? area : QSize(0, 0));
        EXPECT_EQ(KindOf(c.kind).Kind(), c.kind);
    }
}

// Undo and redo tell a view only what the step changed: the entries, the
// element selector, the picture.
TEST_F(ControllerTest, UndoAndRedoTellOnlyWhatTheStepChanged)
{
    const struct {
        const char *what;
        ObjectKind kind;
        const char *name;
        std::function<void()> step;
        bool entries;
        bool elements;
    } cases[] = {
        {"a text's entry", ObjectKind::Text, "t", [this] { Leave("pos_x", "9"); }, true, false},
        {"a drag of an element not shown", ObjectKind::Panel, "p",
         [this] { controller.MoveElement(controller.BeginDrag(), 0, 7, 8); }, false, true},
        {"an entry of the element shown", ObjectKind::Panel, "p",
         [this] {
             controller.SelectElement(1);
             Leave("x", "12");
         },
         true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.kind);
        ASSERT_TRUE(controller.Pick(Channel(), c.name, false, false));
        controller.SizePreview(QSize(64, 48));
        c.step();
        const EditorState after = controller.State();
        QSignalSpy entries(&controller, &EditorController::EntriesReset);
        QSignalSpy elements(&controller, &EditorController::ElementsChanged);
        QSignalSpy pictures(&controller, &EditorController::PictureChanged);
        controller.Undo();
        EXPECT_EQ(entries.count() > 0, c.entries);
        EXPECT_EQ(elements.count() > 0, c.elements);
        EXPECT_GT(pictures.count(), 0);
        entries.clear();
        elements.clear();
        controller.Redo();
        EXPECT_EQ(controller.State(), after);
        EXPECT_EQ(entries.count() > 0, c.entries);
        EXPECT_EQ(elements.count() > 0, c.elements);
    }
}

TEST_F(ControllerTest, RendersAPanelPictureWithNoWindowAsThePreviewOptionsSay)
{
    QImage bitmap(4, 3, QImage::Format_RGB888);
    bitmap.fill(qRgb(200, 10, 30));
    ASSERT_TRUE(bitmap.save(Path("back.bmp"), "BMP"));
    Write("ui.wdl", "BMAP back = <back.bmp>;\n"
                    "PANEL shown\n{\n  bmap = back;\n  pos_x = 10;\n  pos_y = 20;\n"
                    "  flags = visible;\n  BUTTON 40, 30, NULL, NULL, NULL, NULL, NULL, NULL;\n}\n"
                    "PANEL ghost\n{\n  bmap = back;\n  pos_x = 10;\n  pos_y = 20;\n"
                    "  BUTTON 40, 30, NULL, NULL, NULL, NULL, NULL, NULL;\n}\n");
    ASSERT_NO_FATAL_FAILURE(StartPlugin("ui.wdl"));
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
    const QSize area(64, 48);
    const struct {
        const char *panel;
        bool asStarted;
        bool hidden;
        bool drawn;
        // The entries show the panel's element, which has no visible entry.
        bool elementShown;
    } cases[] = {
        {"shown", true, false, true, false}, {"ghost", false, true, true, false},
        {"ghost", true, true, false, false}, {"shown", true, false, true, true},
        {"ghost", true, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.panel) + (c.asStarted ? " as started" : " drawn hidden") +
                     (c.elementShown ? ", its element shown" : ""));
        Start(ObjectKind::Panel);
        PreviewOptions options;
        options.asStarted = c.asStarted;
        controller.SetPreviewOptions(options);
        ASSERT_TRUE(controller.Pick(Channel(), c.panel, false, false));
        if (c.elementShown) {
            controller.SelectElement(1);
            ASSERT_EQ(controller.State().ShownElement, 0);
            ASSERT_EQ(Value("visible"), "");
        }
        const EditorController::Picture picture = controller.RenderPicture(area, 0);
        ASSERT_TRUE(picture.error.isEmpty()) << picture.error.toStdString();
        ASSERT_EQ(picture.image.size(), area);
        EXPECT_EQ(picture.image.pixel(0, 0), face);
        EXPECT_EQ(picture.image.pixel(11, 21), c.drawn ? qRgb(200, 10, 30) : face);
        EXPECT_EQ(picture.image.pixel(14, 23), face) << "past the bitmap's edge";
        EXPECT_EQ(controller.StartsHidden(), c.hidden);
        const std::vector<std::string> causes = controller.ObjectCauses();
        EXPECT_EQ(!causes.empty() && causes.front() == StartsHiddenCause(), c.hidden);
    }
}

// A name or expression in a number entry is kept as written and drawn as 0;
// the object says so, and only for what is no number.
TEST_F(ControllerTest, NumberEntriesThatAreNoNumberAreToldAsCauses)
{
    Write("names.wdl",
          "TEXT named {\r\n\tpos_x = sym_x;\r\n\tpos_y = 007;\r\n\tsize_y = 0x10;\r\n}\r\n");
    ASSERT_NO_FATAL_FAILURE(StartPlugin("names.wdl"));
    Start(ObjectKind::Text);
    ASSERT_TRUE(controller.Pick(Channel(), "named", false, false));
    EXPECT_EQ(Value("pos_x"), "sym_x");
    std::vector<std::string> numberCauses;
    for (const std::string &c : controller.ObjectCauses())
        if (c.find("not a number") != std::string::npos)
            numberCauses.push_back(c);
    EXPECT_EQ(numberCauses,
              (std::vector<std::string>{
                  "pos_x = sym_x: not a number the preview can work out, drawn as 0",
                  "size_y = 0x10: not a number the preview can work out, drawn as 0"}));
    Leave("pos_x", "12");
    for (const std::string &c : controller.ObjectCauses())
        EXPECT_EQ(c.find("pos_x ="), std::string::npos) << c;
}

TEST_F(ControllerTest, APreviewSwitchedOnIsDrawnFirstAtTheSizeOfItsArea)
{
    const std::optional<QSize> area = QSize(300, 200);
    const struct {
        ObjectKind kind;
        std::optional<QSize> area;
        bool on;
        QSize picture; // the preview bitmap's size; empty for none
        bool drawn;
    } cases[] = {
        {ObjectKind::Panel, area, true, QSize(300, 200), true},
        {ObjectKind::Text, area, true, QSize(300, 200), true},
        // The window still being set up: the preview is on but has no size to draw in.
        {ObjectKind::Panel, std::nullopt, true, QSize(), false},
        {ObjectKind::Panel, area, false, QSize(), false},
        // The View is drawn on a surface of the window's, not in the software preview.
        {ObjectKind::View, area, true, QSize(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " on " << c.on << " sized "
                                        << c.area.has_value());
        Start(c.kind);
        QSignalSpy pictures(&controller, &EditorController::PictureChanged);
        SwitchPreview(controller, c.on, c.area);
        EXPECT_EQ(controller.PreviewOn(), c.on);
        EXPECT_EQ(controller.Preview.PreviewBitmap.size().isEmpty(), c.picture.isEmpty());
        if (!c.picture.isEmpty())
            EXPECT_EQ(controller.Preview.PreviewBitmap.size(), c.picture);
        EXPECT_EQ(pictures.count() > 0, c.drawn);
    }

    // A later resize of the area sizes the preview anew; none keeps it.
    Start(ObjectKind::Panel);
    SwitchPreview(controller, true, area);
    PreviewAreaResized(controller, std::nullopt);
    EXPECT_EQ(controller.Preview.PreviewBitmap.size(), QSize(300, 200));
    PreviewAreaResized(controller, QSize(120, 90));
    EXPECT_EQ(controller.Preview.PreviewBitmap.size(), QSize(120, 90));
}

} // namespace
} // namespace velkora
