// The Panel preview zoomed and panned on a real display: zooming about the
// mouse with the wheel and the keys, picking, dragging and outlines in panel
// pixels at four zooms, Ctrl+click, the rubber band, group moves, snapping
// with its guide, and panning.
#include "controls/kivValueList.h"
#include "editor/previewSettings.h"
#include "editorWindowDriver.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"
#include "windows/editorWindow.h"
#include "windows/previewViewport.h"

#include <host.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velkora
{
namespace
{

// Drives a real TfrmEditor window, on a plug-in started with a small generated script, and checks
// what the Panel preview does when zoomed, panned and clicked. Each test starts from one panel
// with five buttons at 100 %. Presses and wheel turns go in as Qt events, held moves go straight
// to the window's mouse handler, and results are read from the model, the selection, the undo
// history, the viewport or the painted pixels. Expected screen positions follow from screen =
// picture * zoom + offset, so a test has to fix zoom and offset before it presses.
const QRgb PanelColour = qRgb(40, 80, 120);
const QRgb ButtonColour = qRgb(200, 30, 30);

// Returns void because gtest's ASSERT macros can only be used in functions that return nothing.
void SavePicture(const QTemporaryDir &dir, const char *name, int w, int h, QRgb colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(dir.filePath(name), "BMP"));
}

// Tells the button's colour from the panel's with some tolerance rather than by exact match: 200,
// 30, 30 passes, while 40, 80, 120 fails on its red already.
bool Reddish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
}

// A 200 x 120 panel at 10, 20 with five 20 x 10 buttons at 10, 10; 60, 10;
// 110, 10; 10, 60 and 100, 60 of the panel. In the picture (the paint box at
// 100 %) they cover 20..40, 70..90, 120..140 across y 30..40 and 20..40,
// 110..130 across y 80..90.
class ZoomWindowTest : public ::testing::Test
{
  protected:
    // Order matters here: pictures and script must be on disk before the host starts on them, and
    // the window is made only once the plug-in runs. The ASSERTs at the end check that later tests
    // find five elements and a paint box big enough for the points they use.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SavePicture(dir_, "panel.bmp", 200, 120, PanelColour);
        SavePicture(dir_, "btn.bmp", 20, 10, ButtonColour);
        QFile script(dir_.filePath("main.wdl"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("BMAP panel_map = <panel.bmp>;\r\nBMAP btn_map = <btn.bmp>;\r\n"
                     "PANEL zoom_panel\r\n{\r\n\tbmap = panel_map;\r\n"
                     "\tpos_x = 10;\r\n\tpos_y = 20;\r\n");
        for (const char *at : {"10, 10", "60, 10", "110, 10", "10, 60", "100, 60"})
            script.write(QByteArray("\tbutton = ") + at +
                         ", btn_map, btn_map, btn_map, NULL, NULL, NULL;\r\n");
        script.write("\tflags = visible;\r\n}\r\n");
        // Closing flushes the buffered text, so the whole script is on disk when it is opened
        // again by its path.
        script.close();
        // A fatal failure inside a helper only leaves that helper; this wrapper makes it end SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host_, dir_.filePath("main.wdl")));
        w = std::make_unique<TfrmEditor>();
        w->Kind = ObjectKind::Panel;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const int index = w->ComboBox1->findText("zoom_panel");
        ASSERT_GE(index, 0);
        w->ComboBox1->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit w->ComboBox1->activated(index);
        ASSERT_EQ(Elements().size(), 5u);
        w->CheckBox1->setChecked(true);
        // Tests read pixels well beyond the 1:1 picture, for example column 330, row 255 for the
        // guide at 300 %.
        ASSERT_GE(w->PaintBox1->width(), 400);
        ASSERT_GE(w->PaintBox1->height(), 300);
    }
    void TearDown() override
    {
        // The window is destroyed by hand, since as a fixture member it would otherwise live on
        // until after DoneGlobInfos has run.
        w.reset();
        DoneGlobInfos();
    }

    // The live vector inside the controller, not a copy, so every call sees the current model.
    // Indices follow the order of the buttons in the script and start at 0.
    std::vector<TPanelSubElement> &Elements() { return w->Controller().State().Model.Elements; }
    PreviewViewport &View() { return *w->Viewport; }

    void Wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // Qt counts wheel turns in eighths of a degree, 120 to the usual notch of 15 degrees;
        // negative notches turn the wheel the other way. sendEvent delivers at once, so the result
        // can be checked on the next line.
        QWheelEvent event(at, w->PaintBox1->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->PaintBox1, &event);
    }
    void Hover(QPoint at) { w->PaintBox1MouseMove(Qt::NoButton, {}, at.x(), at.y()); }
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w->PaintBox1, button, modifiers, at);
    }
    // Calls the window's handler directly with the buttons given as held, so the point may lie far
    // outside the paint box, as when a drag at 1600 % ends at column 80 + 640 = 720.
    void MoveHeld(QPoint at, Qt::KeyboardModifiers modifiers = {},
                  Qt::MouseButtons buttons = Qt::LeftButton)
    {
        w->PaintBox1MouseMove(buttons, modifiers, at.x(), at.y());
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(w->PaintBox1, button, {}, at);
    }
    // The release carries no modifiers, so a Ctrl+click has to take its Ctrl from the press.
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        Press(at, modifiers);
        Release(at);
    }
    // What the paint box shows, one colour per logical pixel.
    QImage Painted() const
    {
        // grab() returns device pixels. Dividing by the ratio brings them back to the logical
        // pixels that mouse positions use, and scaled() by default picks pixels without blending,
        // so exact colour checks still hold. RGB32 makes each pixel opaque and comparable with
        // qRgb().
        const QImage image = w->PaintBox1->grab().toImage();
        const int ratio = int(image.devicePixelRatio());
        return image.scaled(image.size() / ratio).convertToFormat(QImage::Format_RGB32);
    }
    // One matching pixel is enough. Rows are clamped to the image, and a column outside it gives
    // false.
    bool HighlightInColumn(const QImage &shown, int x, int top, int bottom) const
    {
        const QRgb highlight = w->PaintBox1->palette().color(QPalette::Highlight).rgb();
        for (int y = std::max(0, top); y <= std::min(bottom, shown.height() - 1); ++y)
            if (x >= 0 && x < shown.width() && shown.pixel(x, y) == highlight)
                return true;
        return false;
    }
    std::vector<int> Selected() const { return w->Controller().SelectedElements(); }

    QTemporaryDir dir_;
    host::Host host_;
    ScriptedDialogs dialogs_;
    // Declared last, so that if TearDown has not already reset it, it is destroyed before the
    // dialogs, the host and the folder.
    std::unique_ptr<TfrmEditor> w;
};

TEST_F(ZoomWindowTest, ZoomsAboutTheMouseWithTheWheelAndTheKeys)
{
    const QPoint mouse(110, 70);
    // Key presses carry no position, so the mouse has to be placed first for the later Ctrl+= and
    // Ctrl+- to zoom about this point.
    Hover(mouse);
    for (int percent : {150, 200, 300}) {
        Wheel(mouse, 1);
        EXPECT_EQ(View().Zoom(), percent);
        // At 100 % with offset 0, 0 screen and picture points are equal, so the point under the
        // mouse must still read 110, 70 after each step. At 300 % the offset is 110 - 330 = -220
        // across and 70 - 210 = -140 down.
        EXPECT_EQ(View().PicturePoint(mouse), mouse) << "the pixel under the mouse stays";
    }
    // At 300 % the button at 110..130, 80..90 starts at screen 3 * 110 - 220.
    const QImage shown = Painted();
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            EXPECT_TRUE(Reddish(shown.pixel(110 + dx, 110 + dy))) << "a sharp 3 x 3 block";
    EXPECT_FALSE(Reddish(shown.pixel(109, 110))) << "the panel left of the button";
    EXPECT_TRUE(View().HorizontalBar->isVisible());
    EXPECT_TRUE(View().VerticalBar->isVisible());

    w->PaintBox1->setFocus();
    QTest::keyClick(w->PaintBox1, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 400);
    EXPECT_EQ(View().PicturePoint(mouse), mouse);
    QTest::keyClick(w->PaintBox1, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 300);
    Wheel(mouse, -1);
    EXPECT_EQ(View().Zoom(), 200);
    // Ctrl+1 is also the first add button's key; over the preview it zooms.
    QTest::keyClick(w->PaintBox1, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 100);
    EXPECT_EQ(Elements().size(), 5u) << "no element added";
    EXPECT_EQ(View().Transform().Offset(), QPoint(0, 0)) << "at 1:1 the picture fills the box";
    EXPECT_FALSE(View().HorizontalBar->isVisible());
    Wheel(mouse, 3);
    QTest::keyClick(w->PaintBox1, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 100) << "the whole picture fits at 1:1";
    for (int i = 0; i < 20; ++i)
        Wheel(mouse, -1);
    EXPECT_EQ(View().Zoom(), ViewTransform::MinPercent);
    for (int i = 0; i < 20; ++i)
        Wheel(mouse, 1);
    EXPECT_EQ(View().Zoom(), ViewTransform::MaxPercent);
    // None of the zooming, running into both limits included, may open a dialog.
    EXPECT_EQ(dialogs_.requests.size(), 0u);
}

TEST_F(ZoomWindowTest, APixelGridFrom800PercentOn)
{
    // Picture column 111 begins at screen 8 * 111 - 770 = 118 at 800 %, at
    // 6 * 111 - 550 = 116 at 600 %; both rows lie inside the button.
    View().ZoomAbout(600, QPoint(110, 70));
    QImage shown = Painted();
    // Columns 116 and 118 both show picture column 111 at 600 %, so equal colours mean that no
    // line is drawn where the column begins.
    EXPECT_EQ(shown.pixel(116, 150), shown.pixel(118, 150));
    View().ZoomAbout(100, QPoint(110, 70));
    View().ZoomAbout(800, QPoint(110, 70));
    shown = Painted();
    // Column 118 is where picture column 111 begins and 121 is inside it. Row 177 lies inside
    // picture row 83, which covers 174..181 (8 * 83 - 490 = 174), so a horizontal grid line cannot
    // disturb the comparison.
    EXPECT_NE(shown.pixel(118, 177), shown.pixel(121, 177)) << "a grid line between pixels";
    EXPECT_TRUE(Reddish(shown.pixel(121, 177)));
}

// The second button, 70..90 across y 30..40 of the picture, picked, outlined
// and dragged 40 picture pixels at each zoom (zoomed about its middle, so
// the press at 80, 35 lands on it).
TEST_F(ZoomWindowTest, PicksOutlinesAndDragsInPanelPixelsAtEveryZoom)
{
    const QPoint anchor(80, 35);
    // Worked for 300 %: the offset is 80 - 240 = -160, so picture column 89 covers screen 107..109
    // and column 90 covers 110..112. Down, it is 35 - 105 = -70, so rows 30..40 cover 20..52. At
    // 1600 % the top row would be at 480 - 525 = -45, hence 0.
    const struct {
        int percent;
        // Screen columns that show picture columns 89 (inside, its last) and
        // 90 (its edge, which picking leaves out) at y 35; the outline's
        // right column and its rows.
        int inside, edge;
        int outlineRight, outlineTop, outlineBottom;
    } cases[] = {
        {25, 82, 83, 82, 34, 36},
        {100, 89, 90, 90, 30, 40},
        {300, 109, 110, 112, 20, 52},
        {1600, 239, 240, 255, 0, 130},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        // Going back to 100 % first brings the offset to 0, 0, so every case zooms with picture
        // point 80, 35 under the anchor, whatever the case before left behind.
        View().ZoomAbout(100, anchor);
        ASSERT_EQ(View().Transform().Offset(), QPoint(0, 0));
        View().ZoomAbout(c.percent, anchor);
        ASSERT_EQ(View().Zoom(), c.percent);

        Click(QPoint(c.edge, 35));
        // Entry 0 of the selector is the panel and element i is entry i + 1, so the second button,
        // Elements()[1], is entry 2.
        EXPECT_EQ(w->ComboBoxEx1->currentIndex(), 0) << "the edge is the panel's";
        Click(QPoint(c.inside, 35));
        EXPECT_EQ(w->ComboBoxEx1->currentIndex(), 2);
        const QImage shown = Painted();
        EXPECT_TRUE(HighlightInColumn(shown, c.outlineRight, c.outlineTop, c.outlineBottom));
        EXPECT_FALSE(HighlightInColumn(shown, c.outlineRight + 2, c.outlineTop, c.outlineBottom));

        // The index is compared, not the count: the undo at the end of each round leaves a step to
        // redo, which the next drag replaces, so the count would not grow.
        const int steps = w->Controller().Document.History().index();
        // 40 picture pixels in screen pixels: 10 at 25 %, 640 at 1600 %. Alt is held during the
        // moves to keep snapping out of the result.
        const int by = 40 * c.percent / 100;
        Press(anchor);
        MoveHeld(anchor + QPoint(by / 2, 0), Qt::AltModifier);
        MoveHeld(anchor + QPoint(by, 0), Qt::AltModifier);
        Release(anchor + QPoint(by, 0));
        EXPECT_EQ(Elements()[1].x, 100);
        EXPECT_EQ(Elements()[1].y, 10);
        EXPECT_EQ(w->Controller().Document.History().index(), steps + 1) << "one step";
        w->UndoClick();
        EXPECT_EQ(Elements()[1].x, 60);
    }
}

TEST_F(ZoomWindowTest, CtrlClickAndTheRubberBandSelectSeveralThatMoveTogether)
{
    Click(QPoint(30, 35), Qt::ControlModifier);
    Click(QPoint(130, 35), Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    Click(QPoint(30, 35), Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_FALSE(HighlightInColumn(Painted(), 40, 30, 40)) << "no outline once taken out";
    EXPECT_TRUE(HighlightInColumn(Painted(), 140, 30, 40));

    // From empty panel space over the two lower buttons; then, with Ctrl,
    // over the second upper one as well.
    Press(QPoint(15, 75));
    MoveHeld(QPoint(80, 90));
    MoveHeld(QPoint(135, 95));
    Release(QPoint(135, 95));
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4}));
    Press(QPoint(65, 25), Qt::ControlModifier);
    MoveHeld(QPoint(95, 45), Qt::ControlModifier);
    Release(QPoint(95, 45));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3, 4}));
    const QImage shown = Painted();
    EXPECT_TRUE(HighlightInColumn(shown, 90, 30, 40));
    EXPECT_TRUE(HighlightInColumn(shown, 40, 80, 90));
    EXPECT_TRUE(HighlightInColumn(shown, 130, 80, 90));
    EXPECT_FALSE(HighlightInColumn(shown, 140, 30, 40)) << "the third upper one is not selected";

    const int steps = w->Controller().Document.History().count();
    // The press lands on the fifth button, one of the three selected, and the drag is 5, 7 in all.
    // Elements 1, 3 and 4 must shift by that and the other two stay where they are.
    Press(QPoint(120, 85));
    MoveHeld(QPoint(122, 88), Qt::AltModifier);
    MoveHeld(QPoint(125, 92), Qt::AltModifier);
    Release(QPoint(125, 92));
    const std::vector<QPoint> moved{{10, 10}, {65, 17}, {110, 10}, {15, 67}, {105, 67}};
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(QPoint(Elements()[i].x, Elements()[i].y), moved[i]) << i;
    EXPECT_EQ(w->Controller().Document.History().count(), steps + 1);
    EXPECT_EQ(w->Controller().State().Values.GetValue("x"), "105")
        << "the element pressed is shown";

    // Shift+Right moves the selected elements by 10, from 65 to 75 and from 15 to 25. It is an
    // undo step of its own, so two undos are needed to get back before the drag.
    QTest::keyClick(w->PaintBox1, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Elements()[1].x, 75);
    EXPECT_EQ(Elements()[3].x, 25);
    EXPECT_EQ(Elements()[0].x, 10);
    w->UndoClick();
    w->UndoClick();
    EXPECT_EQ(QPoint(Elements()[3].x, Elements()[3].y), QPoint(10, 60));
    EXPECT_EQ(QPoint(Elements()[1].x, Elements()[1].y), QPoint(60, 10));

    Click(QPoint(60, 110));
    EXPECT_TRUE(Selected().empty()) << "a click on empty space";

    // The element the selector shows joins the selection in place of the rest.
    Click(QPoint(30, 35), Qt::ControlModifier);
    Click(QPoint(130, 35), Qt::ControlModifier);
    w->ComboBoxEx1->setCurrentIndex(2);
    w->ComboBoxEx1Change();
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    // Both selected ones deleted at once: no index is left naming another.
    Click(QPoint(30, 35), Qt::ControlModifier);
    Click(QPoint(130, 35), Qt::ControlModifier);
    ASSERT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    Click(QPoint(80, 35), Qt::ControlModifier);
    ASSERT_EQ(Selected(), (std::vector<int>{0, 2}));
    // The answer has to be queued before the delete button is clicked, since the click asks its
    // question while it runs.
    dialogs_.yesNoAnswers = {true};
    w->SpeedButton9Click();
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ZoomWindowTest, TheValueListShowsWhatTheSelectedShareAndEditsThemAll)
{
    TKivValueList &list = *w->KivValueList1;
    // "(none)" means the list has no such entry, while an empty text means the entry is there but
    // the selected elements differ in it.
    const auto value = [&](const std::string &name) {
        for (const TkivValue &entry : list.Values().Values)
            if (entry.ValueName == name)
                return entry.ValueText;
        return std::string("(none)");
    };
    Click(QPoint(30, 35), Qt::ControlModifier);
    Click(QPoint(80, 35), Qt::ControlModifier);
    ASSERT_EQ(Selected(), (std::vector<int>{0, 1}));
    EXPECT_EQ(value("name"), "(none)");
    EXPECT_EQ(value("x"), "") << "10 and 60 differ";
    EXPECT_EQ(value("y"), "10");
    EXPECT_EQ(value("bmapon"), "btn_map");

    const int steps = w->Controller().Document.History().count();
    test::Type(list, "x", "33");
    EXPECT_EQ(QPoint(Elements()[0].x, Elements()[0].y), QPoint(33, 10));
    EXPECT_EQ(QPoint(Elements()[1].x, Elements()[1].y), QPoint(33, 10));
    EXPECT_EQ(Elements()[2].x, 110);
    EXPECT_EQ(w->Controller().Document.History().count(), steps + 1);
    EXPECT_EQ(value("x"), "33");
    // Undoing also puts the first button back under 30, 35, where the next Ctrl+click has to hit
    // it; at x = 33 it would begin at picture column 43.
    w->UndoClick();
    EXPECT_EQ(Elements()[0].x, 10);
    EXPECT_EQ(Elements()[1].x, 60);
    EXPECT_EQ(value("x"), "");

    // One left selected: its own entries again.
    Click(QPoint(30, 35), Qt::ControlModifier);
    ASSERT_EQ(Selected(), (std::vector<int>{1}));
    // Compares addresses: with one element selected the list must show the controller's own
    // values, not a merged set.
    EXPECT_EQ(&list.Values(), &w->Controller().State().Values);
    EXPECT_EQ(value("x"), "60");
}

// The lower left button dragged toward the lower right one, whose left edge
// (at 100 of the panel) is also the panel's centre line.
TEST_F(ZoomWindowTest, SnapsWithinFourScreenPixelsAndShowsTheGuide)
{
    // The reach is counted on the screen. Dragged by 87 the button would land at 97, 3 short of
    // 100: that is 3 screen pixels at 100 %, which snaps, but 9 at 300 %, which does not. By 89 it
    // lands at 99, 3 screen pixels off at 300 %, and snaps. By 95 it overshoots by 5 and stays.
    const struct {
        int percent;
        int by; // picture pixels dragged
        bool altHeld;
        int x; // where the button lands
    } cases[] = {
        {100, 87, false, 100}, {100, 87, true, 97},   {100, 95, false, 105},
        {300, 87, false, 97},  {300, 89, false, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% by " << c.by);
        // Zooming about 0, 0 from offset 0, 0 keeps the offset there, so screen positions are
        // simply picture positions times the zoom.
        View().ZoomAbout(100, QPoint(0, 0));
        View().ZoomAbout(c.percent, QPoint(0, 0));
        const QPoint from(30 * c.percent / 100, 85 * c.percent / 100);
        const QPoint to = from + QPoint(c.by * c.percent / 100, 0);
        Press(from);
        MoveHeld(to, c.altHeld ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(Elements()[3].x, c.x);
        const bool snapped = c.x == 100;
        bool vertical = false;
        // Guides are checked before the release because they last only as long as the drag. They
        // count in panel pixels: 100 of the panel is picture column 110, painted at screen column
        // 330 at 300 %.
        for (const SnapGuide &g : View().Guides())
            vertical = vertical || (g.vertical && g.at == 100);
        EXPECT_EQ(vertical, snapped);
        if (snapped)
            EXPECT_EQ(Painted().pixel(110 * c.percent / 100, 85 * c.percent / 100),
                      qRgb(255, 0, 255));
        Release(to);
        EXPECT_TRUE(View().Guides().empty()) << "the guide goes with the drag";
        w->UndoClick();
        ASSERT_EQ(Elements()[3].x, 10);
    }
    SetSnapEnabled(false);
    View().ZoomAbout(100, QPoint(0, 0));
    Press(QPoint(30, 85));
    // The same 87 pixel drag that snapped to 100 in the first case.
    MoveHeld(QPoint(117, 85));
    Release(QPoint(117, 85));
    EXPECT_EQ(Elements()[3].x, 97) << "switched off";
}

TEST_F(ZoomWindowTest, PansWithTheMiddleButtonAndSpaceDrag)
{
    View().ZoomAbout(300, QPoint(0, 0));
    Press(QPoint(200, 200), {}, Qt::MiddleButton);
    MoveHeld(QPoint(150, 170), {}, Qt::MiddleButton);
    Release(QPoint(150, 170), Qt::MiddleButton);
    EXPECT_EQ(View().Transform().Offset(), QPoint(-50, -30));
    // The scroll bar holds the offset with its sign turned, so -50 shows as 50, and setting it to
    // 10 below gives -10.
    EXPECT_EQ(View().HorizontalBar->value(), 50);

    w->PaintBox1->setFocus();
    QTest::keyPress(w->PaintBox1, Qt::Key_Space);
    Press(QPoint(30, 85));
    MoveHeld(QPoint(10, 85));
    Release(QPoint(10, 85));
    QTest::keyRelease(w->PaintBox1, Qt::Key_Space);
    EXPECT_EQ(View().Transform().Offset(), QPoint(-70, -30));
    EXPECT_EQ(Elements()[3].x, 10) << "Space+drag moves no element";

    View().HorizontalBar->setValue(10);
    EXPECT_EQ(View().Transform().Offset(), QPoint(-10, -30));
    // This drag of 110, 130 would take the offset from -10, -30 to 100, 100; it has to stop at 0,
    // 0.
    Press(QPoint(-10, -30), {}, Qt::MiddleButton);
    MoveHeld(QPoint(100, 100), {}, Qt::MiddleButton);
    Release(QPoint(100, 100), Qt::MiddleButton);
    EXPECT_EQ(View().Transform().Offset(), QPoint(0, 0)) << "never past the picture's edge";
}

} // namespace
} // namespace velkora
