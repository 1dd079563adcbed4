// What a zoomed preview shows: the visible part of the picture scaled by
// nearest neighbour, the pixel grid, how far it pans, its scroll bars, its
// keys, and the snap settings it reads.
#include "editor/previewSettings.h"
#include "platform/pluginState.h"
#include "platform/settingsFile.h"
#include "preview/zoomedPicture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace velkora
{
namespace
{

ViewTransform At(int percent, QPoint offset)
{
    ViewTransform t;
    t.ZoomAbout(percent, QPoint(0, 0));
    // Zooming about a point can move the offset, so the offset is set last and ends up exactly as
    // the caller gave it.
    t.SetOffset(offset);
    return t;
}

// A picture whose every pixel differs from its neighbours.
QImage Numbered(int w, int h)
{
    // ScaleVisible reads pictures of this format and refuses an RGB32 one. Red steps by 20 per
    // column and green by 30 per row, so a pixel taken from the wrong column or row shows up as a
    // wrong colour.
    QImage picture(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x * 20 + 1, y * 30 + 2, (x * 7 + y * 13) & 255));
    return picture;
}

TEST(ZoomedPicture, ScalesTheVisiblePartPixelByPixel)
{
    // No picture pixel has this colour: red 1 with green 2 occurs at 0, 0 alone, and the blue
    // there is 0, not 3. A target pixel that still has it was therefore not written.
    const QRgb untouched = qRgb(1, 2, 3);
    // Every whole step, steps that do not divide, zoomed out, and a transform
    // zoomed about odd points so its offset falls between screen pixels.
    ViewTransform odd;
    odd.ZoomAbout(300, QPoint(7, 5));
    odd.ZoomAbout(67, QPoint(3, 11));
    odd.ZoomAbout(150, QPoint(13, 2));
    const struct {
        const char *name;
        QSize picture;
        ViewTransform view;
        QSize target;
    } cases[] = {
        {"100 % shifted", {7, 5}, At(100, {2, 1}), {12, 9}},
        {"200 %", {7, 5}, At(200, {-3, -1}), {13, 9}},
        {"300 % from the left", {7, 5}, At(300, {-4, 0}), {16, 12}},
        {"300 % past the picture", {7, 5}, At(300, {3, 2}), {40, 30}},
        {"400 %", {7, 5}, At(400, {-1, 0}), {30, 20}},
        {"600 %", {7, 5}, At(600, {-7, -2}), {40, 30}},
        {"800 %", {7, 5}, At(800, {-5, -3}), {60, 44}},
        {"1200 %", {7, 5}, At(1200, {-7, 0}), {90, 70}},
        {"1600 %", {7, 5}, At(1600, {-40, -20}), {50, 40}},
        {"150 %", {7, 5}, At(150, {0, 0}), {11, 8}},
        {"67 %", {7, 5}, At(67, {1, 1}), {10, 8}},
        {"25 %", {7, 5}, At(25, {0, 0}), {6, 6}},
        {"zoomed about odd points", {7, 5}, odd, {30, 25}},
        {"one pixel wide", {1, 3}, At(300, {2, 0}), {8, 8}},
        {"two pixels wide, cut", {2, 3}, At(400, {-2, 0}), {5, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Numbered(c.picture.width(), c.picture.height());
        QImage target(c.target, QImage::Format_RGB32);
        target.fill(untouched);
        const QRect drawn = ScaleVisible(picture, c.view, target);
        // The returned rectangle is the whole picture's place on the screen, cut to the target.
        EXPECT_EQ(drawn, c.view.ToScreen(picture.rect()).intersected(target.rect()));
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // ToPicture, asked for one pixel at a time, is the reference that the scaler has
                // to match, whatever way it takes through the rows. Pixels that map outside the
                // picture must keep the fill colour.
                const QPoint p = c.view.ToPicture(QPoint(x, y));
                const bool inside = picture.rect().contains(p);
                ASSERT_EQ(target.pixel(x, y), inside ? picture.pixel(p) : untouched)
                    << x << "," << y;
                // The rectangle has to agree with the pixels: one too wide or too narrow by a
                // single column fails here, even when the colours are right.
                ASSERT_EQ(drawn.contains(x, y), inside) << x << "," << y;
            }
    }
}

TEST(ZoomedPicture, ScalesNothingItCannotRead)
{
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::white);
    QImage wrongFormat(4, 4, QImage::Format_RGB32);
    for (const QImage &picture : {QImage(), wrongFormat}) {
        EXPECT_TRUE(ScaleVisible(picture, At(200, {0, 0}), target).isEmpty());
        EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    }
    // The target has a required format as well; here the picture is readable and the BGR888 target
    // is what gets refused.
    QImage wrongTarget(8, 8, QImage::Format_BGR888);
    EXPECT_TRUE(ScaleVisible(Numbered(4, 4), At(200, {0, 0}), wrongTarget).isEmpty());
    EXPECT_TRUE(ScaleVisible(Numbered(4, 4), At(200, {20, 0}), target).isEmpty())
        << "a picture panned out of the view";
}

TEST(ZoomedPicture, GridLinesLieBetweenThePicturesPixels)
{
    // A line sits where one picture pixel ends and the next begins, so the outer borders get none:
    // 3 columns at 800 % give 8 and 16, but not 0 or 24. Lines outside the view are dropped: 50
    // columns at 1600 % from -100 give 12 and 28, while 44 lies past the extent of 40.
    const struct {
        ViewTransform view;
        int count, extent;
        bool vertical;
        std::vector<int> lines;
    } cases[] = {
        {At(800, {0, 0}), 3, 100, true, {8, 16}},      {At(800, {-4, 0}), 3, 100, true, {4, 12}},
        {At(800, {-4, 0}), 3, 10, true, {4}},          {At(800, {0, -20}), 5, 100, false, {4, 12}},
        {At(1600, {-100, 0}), 50, 40, true, {12, 28}}, {At(800, {0, 0}), 1, 100, true, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridLines(c.view, c.count, c.extent, c.vertical), c.lines)
            << c.count << " in " << c.extent;
}

TEST(ZoomedPicture, PanningKeepsThePictureOverTheView)
{
    // Each axis is held by itself. Where the picture is larger, the offset stays between view
    // minus picture and 0, so -900 becomes 400 - 1200 = -800. Where it is smaller, the range is 0
    // to view minus picture, so 250 becomes 300 - 80 = 220.
    const struct {
        QPoint offset;
        QSize shown, view;
        QPoint held;
    } cases[] = {
        {{0, 0}, {400, 300}, {400, 300}, {0, 0}},       // as large: stays
        {{-50, 20}, {1200, 900}, {400, 300}, {-50, 0}}, // no gap at the top
        {{-900, -700}, {1200, 900}, {400, 300}, {-800, -600}},
        {{-10, 250}, {100, 80}, {400, 300}, {0, 220}}, // smaller: inside
        {{30, 40}, {100, 80}, {400, 300}, {30, 40}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeldOffset(c.offset, c.shown, c.view), c.held)
            << c.offset.x() << "," << c.offset.y();
}

TEST(ZoomedPicture, ScrollBarsWhereThePictureIsLarger)
{
    // The need names the horizontal bar first, then the vertical one. One bar can call for the
    // other: a width of 500 needs the horizontal bar, which leaves 351 - 15 = 336 rows, too few
    // for 340. With a height of 300 that is enough, and one bar does.
    const struct {
        QSize shown, area;
        ScrollBarsNeed need;
    } cases[] = {
        {{416, 351}, {416, 351}, {false, false}}, {{500, 300}, {416, 351}, {true, false}},
        {{500, 340}, {416, 351}, {true, true}}, // the bar takes the room below
        {{410, 400}, {416, 351}, {true, true}}, // the bar takes the room beside
        {{400, 400}, {416, 351}, {false, true}},  {{1248, 1053}, {416, 351}, {true, true}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScrollBarsNeeded(c.shown, c.area, 15), c.need)
            << c.shown.width() << "x" << c.shown.height();
}

TEST(ZoomedPicture, TheZoomKeys)
{
    // Shift and the keypad flag do not matter for the plus key, but Ctrl must be held and Alt must
    // not.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        ZoomKey zoom;
    } cases[] = {
        {Qt::Key_Equal, ctrl, ZoomKey::In},
        {Qt::Key_Plus, ctrl | Qt::ShiftModifier, ZoomKey::In},
        {Qt::Key_Plus, ctrl | Qt::KeypadModifier, ZoomKey::In},
        {Qt::Key_Minus, ctrl, ZoomKey::Out},
        {Qt::Key_0, ctrl, ZoomKey::Fit},
        {Qt::Key_1, ctrl, ZoomKey::OneToOne},
        {Qt::Key_1, Qt::NoModifier, ZoomKey::None},
        {Qt::Key_Equal, ctrl | Qt::AltModifier, ZoomKey::None},
        {Qt::Key_2, ctrl, ZoomKey::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZoomKeyOf(c.key, c.modifiers), c.zoom) << c.key;
}

TEST(ZoomedPicture, SnapSettingsFallBackToTheirDefaults)
{
    // Without the file the getters have nothing stored to read and give their defaults. It is
    // removed again at the end, so the odd values written here do not reach another test.
    std::remove(Settings().Path().c_str());
    EXPECT_TRUE(SnapEnabled());
    EXPECT_EQ(GridSize(), 0);
    SetSnapEnabled(false);
    SetGridSize(16);
    EXPECT_FALSE(SnapEnabled());
    EXPECT_EQ(GridSize(), 16);
    // The setter holds too large a size at the maximum, whereas an out-of-range value found in the
    // file reads as 0, which means no grid.
    SetGridSize(MaxGridSize + 1);
    EXPECT_EQ(GridSize(), MaxGridSize);
    // Values changed by hand.
    for (const char *grid : {"-8", "99999", "eight"}) {
        Settings().WriteString("GridSize", grid);
        EXPECT_EQ(GridSize(), 0) << grid;
    }
    // Snapping was stored as off above, so getting true here shows that this text does not leave
    // the old choice in force.
    Settings().WriteString("SnapWhileDragging", "yes");
    EXPECT_TRUE(SnapEnabled());
    std::remove(Settings().Path().c_str());
}

} // namespace
} // namespace velkora
