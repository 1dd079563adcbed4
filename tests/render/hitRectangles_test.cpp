/*
 * Checks how a point on the preview becomes the number of the panel element under it. PanelPoint
 * subtracts the panel's position, giving no result when that position is not a number, and
 * PickElement then looks through the elements' rectangles and returns a number counted from 1, or
 * 0 when none is hit. ElementHitRect is also tested alone, for the size that sliders, bars,
 * windows and digits take from bitmap, len or font, and DraggedPosition for the way back from the
 * mouse to an element's corner.
 */
#include "preview/hitRectangles.h"

#include "renderFixtures.h"

#include <gtest/gtest.h>

using namespace velkora;
using namespace velkora::test;

namespace
{

// The position goes in as text, so that a test can also pass one that is no number, such as "ten".
TPanelProperties PanelAt(const std::string &x, const std::string &y)
{
    TPanelProperties p;
    p.pos_x = ScriptNumber::FromText(x);
    p.pos_y = ScriptNumber::FromText(y);
    return p;
}

TPanelSubElement Button(int x, int y, int w, int h)
{
    TPanelSubElement e;
    e.elementType = etButton;
    e.x = x;
    e.y = y;
    e.bmapon.pixels = TRawBitmap::Filled(w, h, Rgba(1, 2, 3, 255));
    return e;
}

// Returns −1 when the panel has no usable position, which keeps that case apart from 0, a point
// that hits no element.
int PickAt(const TPanelProperties &panel, const std::vector<TPanelSubElement> &elements, int x,
           int y)
{
    const std::optional<QPoint> p = PanelPoint(panel, x, y);
    return p ? PickElement(elements, *p) : -1;
}

} // namespace

TEST(HitRectangles, StrictBoundsOfAButton)
{
    // Panel at 10, 20; a button at 5, 5 with a 40 × 20 bmapon.
    const TPanelProperties panel = PanelAt("10", "20");
    const std::vector<TPanelSubElement> elements{Button(5, 5, 40, 20)};
    struct Case {
        int x, y, hit;
    };
    const Case cases[] = {
        {16, 26, 1}, // panel point 6, 6
        {15, 26, 0}, // x' = x: the first column does not count
        {16, 25, 0}, // nor the first row
        {54, 44, 1}, // 44 < 45, 24 < 25
        {55, 26, 0}, // x' = x + w
        {54, 45, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PickAt(panel, elements, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(HitRectangles, LaterElementsWin)
{
    const std::vector<TPanelSubElement> elements{Button(0, 0, 20, 20), Button(10, 10, 20, 20),
                                                 Button(100, 100, 5, 5)};
    // Point 15, 15 lies inside both of the first two buttons and the later one wins. The third
    // lies far off, so returning the last element every time would fail.
    const TPanelProperties panel = PanelAt("0", "0");
    EXPECT_EQ(PickAt(panel, elements, 5, 5), 1);
    EXPECT_EQ(PickAt(panel, elements, 15, 15), 2);
    EXPECT_EQ(PickAt(panel, elements, 25, 25), 2);
    EXPECT_EQ(PickAt(panel, elements, 50, 50), 0);
}

TEST(HitRectangles, RectangleOfEachType)
{
    const TRawBitmap bmap = TRawBitmap::Filled(10, 6, Rgba(1, 1, 1, 255));
    struct Case {
        const char *what;
        std::uint8_t type, vertical;
        int len; // or dx
        std::int64_t w, h;
    };
    const Case cases[] = {
        {"vertical slider", etSlider, 1, 50, 10, 50},
        {"horizontal slider", etSlider, 0, 50, 50, 6},
        {"vertical bar", etBar, 1, 30, 10, 30},
        {"horizontal bar", etBar, 0, 30, 30, 6},
        {"window: dx and dy play no part", etWindow, 0, 99, 10, 6},
    };
    for (const Case &c : cases) {
        TPanelSubElement e;
        e.elementType = c.type;
        e.vertical = c.vertical;
        e.x = 3;
        e.y = 4;
        e.bmap.pixels = bmap;
        e.setLen(c.len);
        const HitRect r = ElementHitRect(e);
        EXPECT_EQ(r.x, 3) << c.what;
        EXPECT_EQ(r.y, 4) << c.what;
        EXPECT_EQ(r.w, c.w) << c.what;
        EXPECT_EQ(r.h, c.h) << c.what;
        // Point 4, 5 is one step inside the corner at 3, 4, so even the smallest of these
        // rectangles would be hit there if it still had its size.
        e.bmap.pixels = TRawBitmap();
        EXPECT_FALSE(ElementHitRect(e).Hits(4, 5)) << c.what << " without a bitmap";
    }
    // The vertical slider is hit inside its 10 × 50, not on its first column or row.
    TPanelSubElement slider;
    slider.elementType = etSlider;
    slider.vertical = 1;
    slider.bmap.pixels = bmap;
    slider.setLen(50);
    const std::vector<TPanelSubElement> elements{slider};
    EXPECT_EQ(PickElement(elements, {1, 1}), 1);
    EXPECT_EQ(PickElement(elements, {9, 49}), 1);
    EXPECT_EQ(PickElement(elements, {0, 10}), 0);
    EXPECT_EQ(PickElement(elements, {5, 0}), 0);
    EXPECT_EQ(PickElement(elements, {10, 10}), 0);
    EXPECT_EQ(PickElement(elements, {5, 50}), 0);
}

TEST(HitRectangles, DigitsMeasureByTheirFontCell)
{
    TPanelSubElement digits;
    digits.elementType = etDigits;
    digits.font = CellFont(8, 12);
    digits.setFixedLen(35000); // 3.5: three whole cells
    HitRect r = ElementHitRect(digits);
    EXPECT_EQ(r.w, 24);
    EXPECT_EQ(r.h, 12);
    // A len no screen could show neither wraps nor overflows.
    digits.x = 2000000000;
    digits.setFixedLen(INT64_MAX);
    r = ElementHitRect(digits);
    EXPECT_GT(r.w, 0);
    // A right edge that wrapped to a negative number would lie left of x, and this point would
    // miss.
    EXPECT_TRUE(r.Hits(2000000001, 1));

    // Kind 2 switches from cells to a TrueType face, whose extents vary with the installed font,
    // so only lower bounds are checked.
    digits.font.kind = 2;
    digits.font.face = "DejaVu Sans";
    digits.font.size = 20;
    digits.setFixedLen(20000);
    r = ElementHitRect(digits);
    EXPECT_GT(r.w, 10); // two of the extent of "9"
    EXPECT_GE(r.h, 19);
}

TEST(HitRectangles, PanelPointAndDrag)
{
    EXPECT_EQ(PanelPoint(PanelAt("10", "20"), 16, 26), QPoint(6, 6));
    EXPECT_FALSE(PanelPoint(PanelAt("ten", "20"), 16, 26));
    EXPECT_FALSE(PanelPoint(PanelAt("10", ""), 16, 26));
    // Picked at offset 6, 6; the mouse at 100, 100 puts the button's corner at
    // 100 − pos_x − 6, 100 − pos_y − 6.
    const QPoint at = DraggedPosition(*PanelPoint(PanelAt("10", "20"), 100, 100), 6, 6);
    EXPECT_EQ(at, QPoint(84, 74));
    EXPECT_EQ(DraggedPosition({-50, 3}, 10, 0), QPoint(-60, 3));
    // 0 − 5000000000 does not fit an int; the result stops at INT_MIN instead of wrapping.
    EXPECT_EQ(DraggedPosition({0, 0}, INT64_C(5000000000), 0).x(), INT_MIN);
}
