// Expected pixels are worked out by hand from the blend rules: over a
// background d, a source s with weight A gives d + ⌊(s − d) × A / 256⌋
// (masked: ⌊(s − d) × a × A / 65536⌋), and an element blended onto the empty
// object image gives ⌊s × a / 256⌋.
#include "preview/panelRenderer.h"

#include "renderFixtures.h"

#include <gtest/gtest.h>

using namespace velkora;
using namespace velkora::test;

namespace
{

const QRgb Face = qRgb(240, 240, 240);

// A visible panel with neither pfTransparent nor pfD3d set, so it blends at A 255 and the alpha of
// 50 plays no part until a test sets both flags.
TPanelProperties Panel(const std::string &posX, const std::string &posY)
{
    TPanelProperties p;
    p.pos_x = ScriptNumber::FromText(posX);
    p.pos_y = ScriptNumber::FromText(posY);
    p.alpha = ScriptNumber(50);
    p.flagSet = pfVisible;
    return p;
}

struct Preview {
    RawCanvas objectImage;
    QImage bitmap;
};

// Runs both stages in their required order: the elements are drawn into the object image first,
// because ComposePanelPreview needs that image and the size returned with it. Both results are
// kept, since some tests read the object image and others the finished bitmap.
Preview Render(const TPanelProperties &panel, const TRawBitmap &panelBitmap,
               const std::vector<TPanelSubElement> &elements, int w, int h, QRgb face = Face,
               const std::string &shownVisible = "true")
{
    Preview p;
    p.objectImage.Resize(w, h);
    p.bitmap = QImage(w, h, QImage::Format_BGR888);
    // No expected colour is magenta, so a pixel that ComposePanelPreview leaves unwritten fails
    // the comparison with the face or the panel colour.
    p.bitmap.fill(Qt::magenta); // whatever was there before
    const QSize size = RenderPanelObjectImage(p.objectImage, panelBitmap, elements);
    ComposePanelPreview(p.bitmap, p.objectImage,
                        {panel, shownVisible, size, elements, face, qRgb(0, 0, 0)});
    return p;
}

TPanelSubElement Element(std::uint8_t type, int x, int y)
{
    TPanelSubElement e;
    e.elementType = type;
    e.x = x;
    e.y = y;
    return e;
}

// A 4 × 4 red panel whose corners are black, so transparent.
TRawBitmap CorneredPanel()
{
    return Picture(4, 4, [](int x, int y) {
        const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
        return corner ? Rgba(0, 0, 0, 0) : Rgba(255, 0, 0, 255);
    });
}

} // namespace

TEST(PanelRenderer, OverlayDecidesWhetherBlackCornersShow)
{
    TPanelProperties panel = Panel("2", "1");
    struct Probe {
        int x, y;
        QRgb overlayOff, overlayOn;
    };
    // The 65025 is 255 × 255, the source's alpha byte times A. The panel bitmap therefore reaches
    // the object image with its alpha intact; blended in like an element it would arrive as 254.
    // Green shows the rounding: 240 + ⌊−240 × 65025 / 65536⌋ = 240 − 239 = 1, against 0 without
    // the mask.
    const Probe probes[] = {
        {2, 1, qRgb(0, 0, 0), Face},              // a corner: black at A 255, or not there
        {3, 1, qRgb(254, 0, 0), qRgb(254, 1, 1)}, // red: 240 + ⌊15 × 255/256⌋; masked 65025/65536
        {5, 4, qRgb(0, 0, 0), Face},              // the opposite corner
        {1, 1, Face, Face},                       // left of the panel
        {6, 2, Face, Face},                       // right of it
        {3, 5, Face, Face},                       // below it
    };
    for (const bool overlay : {false, true}) {
        panel.Set(pfOverlay, overlay);
        const Preview p = Render(panel, CorneredPanel(), {}, 8, 6);
        for (const Probe &probe : probes) {
            const QRgb want = overlay ? probe.overlayOn : probe.overlayOff;
            EXPECT_EQ(BitmapPixel(p.bitmap, probe.x, probe.y), want)
                << "overlay " << overlay << " at " << probe.x << "," << probe.y;
        }
    }
}

// Without pfOverlay the blend ignores the alpha byte, so the empty part of the object image beyond
// the panel bitmap would come out black. The face has to return from column 100 + 200 = 300 and
// from row 5 on.
TEST(PanelRenderer, BackgroundReturnsRightOfAndBelowThePanelBitmap)
{
    const TRawBitmap bitmap = TRawBitmap::Filled(200, 5, Rgba(10, 20, 30, 255));
    const Preview p = Render(Panel("100", "0"), bitmap, {}, 400, 10);
    // 240 + ⌊(10 − 240) × 255 / 256⌋ = 10, and so for 20 and 30.
    const QRgb panelPixel = qRgb(10, 20, 30);
    EXPECT_EQ(BitmapPixel(p.bitmap, 99, 0), Face);
    EXPECT_EQ(BitmapPixel(p.bitmap, 100, 0), panelPixel);
    EXPECT_EQ(BitmapPixel(p.bitmap, 299, 4), panelPixel);
    EXPECT_EQ(BitmapPixel(p.bitmap, 300, 0), Face);
    EXPECT_EQ(BitmapPixel(p.bitmap, 399, 9), Face);
    EXPECT_EQ(BitmapPixel(p.bitmap, 150, 5), Face);
    EXPECT_EQ(BitmapPixel(p.bitmap, 0, 9), Face);
}

TEST(PanelRenderer, AlphaRule)
{
    struct Case {
        bool transparent, d3d;
        const char *alpha;
        int expected;
    };
    // The alpha property counts only when both flags are set: 80 percent gives 80 × 255 / 100 =
    // 204. Transparent without d3d is a fixed 50, and a panel that is not transparent is 255. Text
    // that is no number gives 127, the same as 50 percent rounded down; values outside 0 to 100
    // are clamped, and a leading zero does not change how "080" is read.
    const Case cases[] = {
        {false, true, "80", 255}, {true, false, "80", 50},  {true, true, "80", 204},
        {true, true, "abc", 127}, {true, true, "", 127},    {true, true, "250", 255},
        {true, true, "-5", 0},    {true, true, "080", 204},
    };
    for (const Case &c : cases) {
        TPanelProperties panel = Panel("0", "0");
        panel.Set(pfTransparent, c.transparent);
        panel.Set(pfD3d, c.d3d);
        panel.alpha = ScriptNumber::FromText(c.alpha);
        EXPECT_EQ(PanelBlendAlpha(panel), c.expected)
            << c.transparent << " " << c.d3d << " " << c.alpha;
    }
    // On black, red 200 at A 50 gives ⌊200 × 50 / 256⌋ = 39, at A 204 159.
    TPanelProperties panel = Panel("0", "0");
    panel.Set(pfTransparent, true);
    // Without pfD3d this 80 is ignored and the weight stays 50; it takes effect only once the flag
    // is set below.
    panel.alpha = ScriptNumber(80);
    const TRawBitmap red = TRawBitmap::Filled(1, 1, Rgba(200, 0, 0, 255));
    EXPECT_EQ(BitmapPixel(Render(panel, red, {}, 2, 1, qRgb(0, 0, 0)).bitmap, 0, 0),
              qRgb(39, 0, 0));
    panel.Set(pfD3d, true);
    EXPECT_EQ(BitmapPixel(Render(panel, red, {}, 2, 1, qRgb(0, 0, 0)).bitmap, 0, 0),
              qRgb(159, 0, 0));
}

// Either the panel's own pfVisible or a shownVisible of "true" is enough to draw the panel. When
// it is not drawn, the bitmap still has to be filled with the face.
TEST(PanelRenderer, VisibleRule)
{
    TPanelProperties panel = Panel("0", "0");
    const TRawBitmap red = TRawBitmap::Filled(2, 2, Rgba(255, 0, 0, 255));
    panel.Set(pfVisible, false);
    EXPECT_EQ(BitmapPixel(Render(panel, red, {}, 3, 3, Face, "").bitmap, 0, 0), Face);
    // An element's entries show no visible; the panel's own entry counts too.
    EXPECT_EQ(BitmapPixel(Render(panel, red, {}, 3, 3, Face, "true").bitmap, 0, 0),
              qRgb(254, 0, 0));
    panel.Set(pfVisible, true);
    EXPECT_EQ(BitmapPixel(Render(panel, red, {}, 3, 3, Face, "").bitmap, 0, 0), qRgb(254, 0, 0));
}

TEST(PanelRenderer, ButtonShowsBmapoffOnlyBesideABmaponOfItsWidth)
{
    const TRawBitmap on = TRawBitmap::Filled(2, 2, Rgba(200, 0, 0, 255));
    struct Case {
        const char *what;
        TRawBitmap off;
        std::uint32_t expected; // at (1, 1) of the object image
    };
    // Only the widths are compared: the bmapoff of the second case is one row high against two for
    // bmapon and is still shown. 200 blends to ⌊200 × 255 / 256⌋ = 199, 100 to 99, and the alpha
    // byte 255 to 254.
    const Case cases[] = {
        {"bmapoff missing", TRawBitmap(), Rgba(199, 0, 0, 254)},
        {"same width", TRawBitmap::Filled(2, 1, Rgba(0, 100, 0, 255)), Rgba(0, 99, 0, 254)},
        {"other width", TRawBitmap::Filled(3, 2, Rgba(0, 100, 0, 255)), Rgba(199, 0, 0, 254)},
    };
    for (const Case &c : cases) {
        TPanelSubElement button = Element(etButton, 1, 1);
        button.bmapon.pixels = on;
        button.bmapoff.pixels = c.off;
        const Preview p = Render(Panel("0", "0"), TRawBitmap(), {button}, 10, 4);
        EXPECT_EQ(p.objectImage.Pixel(1, 1), c.expected) << c.what;
        EXPECT_EQ(p.objectImage.Pixel(0, 1), 0u) << c.what;
    }
}

TEST(PanelRenderer, SlidersAndBarsShowTheStartOfTheirBitmap)
{
    // Pixel (x, y) of the element bitmap: red x + 1, green y + 1, so that the
    // blend onto the empty image, ⌊s × 255 / 256⌋, gives back x and y.
    const TRawBitmap bmap = Picture(16, 4, [](int x, int y) { return Rgba(x + 1, y + 1, 0, 255); });
    // The alpha of 254 tells a drawn pixel from an untouched one, which is 0; at bitmap pixel 0, 0
    // the colours alone could not.
    auto shown = [](int x, int y) { return Rgba(x, y, 0, 254); };
    {
        TPanelSubElement slider = Element(etSlider, 2, 0);
        slider.bmap.pixels = bmap;
        slider.setLen(40);
        const Preview p = Render(Panel("0", "0"), TRawBitmap(), {slider}, 60, 4);
        EXPECT_EQ(p.objectImage.Pixel(1, 0), 0u);
        EXPECT_EQ(p.objectImage.Pixel(2, 0), shown(0, 0)); // the knob at the left end
        EXPECT_EQ(p.objectImage.Pixel(17, 3), shown(15, 3));
        EXPECT_EQ(p.objectImage.Pixel(18, 0), 0u); // the rest of len is transparent
    }
    {
        TPanelSubElement slider = Element(etSlider, 0, 0);
        slider.vertical = 1;
        slider.bmap.pixels = bmap;
        // On a vertical slider len limits the rows, so only 2 of the bitmap's 4 rows are shown
        // while its full width of 16 stays.
        slider.setLen(2);
        const Preview p = Render(Panel("0", "0"), TRawBitmap(), {slider}, 20, 4);
        EXPECT_EQ(p.objectImage.Pixel(15, 1), shown(15, 1));
        EXPECT_EQ(p.objectImage.Pixel(15, 2), 0u);
    }
    struct BarCase {
        std::uint8_t vertical;
        const char *var;
        int x, y; // a probe of the object image
        std::uint32_t expected;
    };
    const BarCase bars[] = {
        {0, "3", 0, 1, Rgba(3, 1, 0, 254)}, // starts at column 3 of the bitmap
        {0, "3", 3, 1, Rgba(6, 1, 0, 254)},      {0, "3", 4, 1, 0u}, // len 4
        {0, "energy", 0, 0, Rgba(0, 0, 0, 254)},                     // a variable's name reads as 0
        {1, "2", 5, 0, Rgba(5, 2, 0, 254)},                          // vertical: starts at row 2
        {1, "2", 5, 1, Rgba(5, 3, 0, 254)},      {1, "2", 5, 2, 0u}, // the bitmap ends at row 3
    };
    for (const BarCase &c : bars) {
        TPanelSubElement bar = Element(etBar, 0, 0);
        bar.vertical = c.vertical;
        bar.bmap.pixels = bmap;
        bar.var = c.var;
        bar.setLen(4);
        // With a factor of 1 the offset into the bitmap equals var, so "3" starts at column 3 and
        // "2" at row 2.
        bar.setFactor(1);
        const Preview p = Render(Panel("0", "0"), TRawBitmap(), {bar}, 20, 6);
        EXPECT_EQ(p.objectImage.Pixel(c.x, c.y), c.expected)
            << "vertical " << int(c.vertical) << " var " << c.var << " at " << c.x << "," << c.y;
    }
}

TEST(PanelRenderer, WindowShowsDxByDyFromVarxVary)
{
    const TRawBitmap bmap =
        Picture(30, 15, [](int x, int y) { return Rgba(x + 1, y + 1, 0, 255); });
    struct Case {
        const char *varx, *vary;
        int x0, y0;
    };
    // "NULL" reads as offset 0. With 5 and 2 the last pixel shown is 5 + 19 = 24, 2 + 9 = 11,
    // still inside the 30 × 15 bitmap, so the transparent pixels past it come from dx and dy and
    // not from the bitmap's end.
    for (const Case &c : {Case{"NULL", "NULL", 0, 0}, Case{"5", "2", 5, 2}}) {
        TPanelSubElement window = Element(etWindow, 1, 1);
        window.bmap.pixels = bmap;
        window.setDx(20);
        window.setDy(10);
        window.varx = c.varx;
        window.vary = c.vary;
        const Preview p = Render(Panel("0", "0"), TRawBitmap(), {window}, 40, 20);
        SCOPED_TRACE(c.varx);
        EXPECT_EQ(p.objectImage.Pixel(1, 1), Rgba(c.x0, c.y0, 0, 254));
        EXPECT_EQ(p.objectImage.Pixel(20, 10), Rgba(c.x0 + 19, c.y0 + 9, 0, 254));
        EXPECT_EQ(p.objectImage.Pixel(21, 5), 0u);
        EXPECT_EQ(p.objectImage.Pixel(5, 11), 0u);
    }
}

TEST(PanelRenderer, DigitFormats)
{
    struct Case {
        std::int64_t fixedLen;
        std::int64_t whole, decimals;
        const char *text;
    };
    // The whole part of len is the number of places, and its fraction times 10, rounded half to
    // even, the number of decimals. With decimals, whole is places − decimals − 1, the 1 being the
    // point: 4.1 gives 4 − 1 − 1 = 2 and "00.0", 2.5 gives 2 − 5 − 1 = −4. A negative whole adds
    // no digits but does not shorten the decimals, so ".00000" is longer than its 2 places. A
    // fraction of .96 rounds up to 10 decimals.
    const Case cases[] = {
        {30000, 3, 0, "000"},           {41000, 2, 1, "00.0"},
        {25000, -4, 5, ".00000"},       {10000, 1, 0, "0"},
        {22500, -1, 2, ".00"},   // 2.25: 2.5 rounds to even 2
        {23500, -3, 4, ".0000"}, // 2.35: 3.5 rounds to 4
        {99600, -2, 10, ".0000000000"}, {0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        const DigitFormat f = DigitFormatOf(c.fixedLen);
        EXPECT_EQ(f.whole, c.whole) << c.fixedLen;
        EXPECT_EQ(f.decimals, c.decimals) << c.fixedLen;
        EXPECT_EQ(DigitText(f, 1000), c.text) << c.fixedLen;
    }
    // The second argument caps the length of the text, so a huge len never builds a string of its
    // full size.
    EXPECT_EQ(DigitText(DigitFormatOf(std::int64_t(123456789) * FixedPointScale), 5), "00000");
}

TEST(PanelRenderer, DigitsFromABitmapFont)
{
    // Cells of 2 × 3: "0" (48) is red 48, blended onto nothing 47; "." (46) gives 45.
    const TFont font = CellFont(2, 3);
    struct Case {
        std::int64_t fixedLen;
        std::vector<int> reds; // of object-image columns 0 .. 13 in row 0
    };
    // Each character takes two columns from column 1 on: "00.0" puts its point in columns 5 and 6,
    // and ".00000" runs through column 12 although its len has only 2 places.
    const Case cases[] = {
        {41000, {0, 47, 47, 47, 47, 45, 45, 47, 47, 0, 0, 0, 0, 0}},
        {25000, {0, 45, 45, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 0}},
        {30000, {0, 47, 47, 47, 47, 47, 47, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        TPanelSubElement digits = Element(etDigits, 1, 0);
        digits.font = font;
        digits.setFixedLen(c.fixedLen);
        const Preview p = Render(Panel("0", "0"), TRawBitmap(), {digits}, 14, 4);
        // Row 2 is the last row of the 3-row cells, and row 3, just below them, must stay empty.
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(int(p.objectImage.Pixel(x, 2) & 0xff), c.reds[x])
                << c.fixedLen << " at " << x;
            EXPECT_EQ(p.objectImage.Pixel(x, 3), 0u);
        }
    }
}

// The digits start 1000000 columns left of the image, so 500000 cells of width 2 pass before the
// first visible one. Drawing all 900000000 would take far too long, yet a cap counted from the
// first digit that ignored the hidden cells would leave column 7 empty.
TEST(PanelRenderer, HugeDigitsFinish)
{
    TPanelSubElement digits = Element(etDigits, -1000000, 0);
    digits.font = CellFont(2, 3);
    digits.setFixedLen(std::int64_t(900000000) * FixedPointScale);
    const Preview p = Render(Panel("0", "0"), TRawBitmap(), {digits}, 8, 4);
    EXPECT_EQ(p.objectImage.Pixel(7, 0) & 0xff, 47u);
}

TEST(PanelRenderer, LaterElementsLieOverEarlierOnes)
{
    TPanelSubElement first = Element(etButton, 0, 0);
    first.bmapon.pixels = TRawBitmap::Filled(2, 1, Rgba(200, 0, 0, 255));
    // Starts at column 1, so the two buttons share just that column and column 0 shows the first
    // one alone.
    TPanelSubElement second = Element(etButton, 1, 0);
    second.bmapon.pixels = TRawBitmap::Filled(2, 1, Rgba(0, 0, 200, 255));
    const Preview p = Render(Panel("0", "0"), TRawBitmap(), {first, second}, 4, 1);
    // The second over the first: 199 + ⌊(0 − 199) × 255 / 256⌋ = 0 red, 199 blue, alpha 254 + 0.
    EXPECT_EQ(p.objectImage.Pixel(0, 0), Rgba(199, 0, 0, 254));
    EXPECT_EQ(p.objectImage.Pixel(1, 0), Rgba(0, 0, 199, 254));
}

TEST(PanelRenderer, DigitsInATrueTypeFontAreWrittenOverThePreview)
{
    TPanelSubElement digits = Element(etDigits, 4, 2);
    digits.font.kind = 2;
    digits.font.face = "DejaVu Sans";
    digits.font.size = 20;
    digits.setFixedLen(30000);
    const Preview p = Render(Panel("10", "5"), TRawBitmap(), {digits}, 120, 60);
    // Nothing in the object image; the zeros go to the preview from (14, 7) on.
    EXPECT_EQ(p.objectImage.Pixel(4, 2), 0u);
    int dark = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            // Text is dark on a face of 240, so a red below 128 marks it; the paler edge pixels of
            // smoothed glyphs are not counted on either side.
            const bool isText = qRed(BitmapPixel(p.bitmap, x, y)) < 128;
            if (!isText)
                continue;
            if (x >= 14 && y >= 7 && y < 7 + 20)
                ++dark;
            else
                ++outside;
        }
    // The shapes depend on the font, so this asks only that a fair amount of text appeared, while
    // not one dark pixel may lie left of column 10 + 4, above row 5 + 2 or below the font size of
    // 20 rows.
    EXPECT_GT(dark, 20);
    EXPECT_EQ(outside, 0);
}

// A render that only puts back what the last one drew must leave exactly the
// pixels of a render from scratch, whatever changed in between.
TEST(PanelRenderer, RenderingAgainMatchesARenderFromScratch)
{
    const TRawBitmap panelBitmap = Picture(30, 20, [](int x, int y) {
        return (x + y) % 5 ? Rgba(x * 8, y * 12, 90, 255) : Rgba(0, 0, 0, 0);
    });
    // Narrower and taller than the first panel, so the switch has to clear columns 12 to 29 as
    // well as fill rows 20 to 29; its last 10 rows fall below the image.
    const TRawBitmap otherPanel = TRawBitmap::Filled(12, 40, Rgba(5, 6, 7, 255));
    TPanelSubElement button = Element(etButton, 3, 4);
    // The alpha bytes from 128 to 136 make the button half transparent. Blending it again over
    // pixels that were not put back would give a different colour, which an opaque button could
    // hide.
    button.bmapon.pixels =
        Picture(9, 7, [](int x, int y) { return Rgba(200, x * 20, y * 30, 128 + x); });
    TPanelSubElement digits = Element(etDigits, 20, 10);
    digits.font = CellFont(2, 3);
    digits.setFixedLen(41000);
    std::vector<TPanelSubElement> elements{button, digits};

    RawCanvas image(40, 30);
    // The memo belongs to the contents of image, so both live through all the steps, and nothing
    // else may draw into image between them.
    PanelRenderMemo memo;
    // Elements are captured by reference, so each call sees the edits made just before it. The
    // fresh canvas is rendered without a memo and serves as the reference. A failed ASSERT_EQ
    // leaves only this lambda, so the later steps still run.
    auto check = [&](const char *step, const TRawBitmap &bitmap) {
        RenderPanelObjectImage(image, bitmap, elements, &memo);
        RawCanvas fresh(40, 30);
        RenderPanelObjectImage(fresh, bitmap, elements);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(image.Pixel(x, y), fresh.Pixel(x, y)) << step << " at " << x << "," << y;
    };
    check("first", panelBitmap);
    elements[0].x = 25; // dragged partly off the panel bitmap
    elements[0].y = 15;
    check("moved", panelBitmap);
    elements[0].x = -4;
    check("moved off the left edge", panelBitmap);
    // The digits must vanish although no remaining element covers their place, so what lay under
    // them has to come back from the panel bitmap.
    elements.pop_back();
    check("digits deleted", panelBitmap);
    check("another panel bitmap", otherPanel);
    check("no panel bitmap", TRawBitmap());
    // The same bitmap as in the earlier steps, but the image has been emptied since, so it must be
    // drawn in full again.
    check("the first again", panelBitmap);
}
