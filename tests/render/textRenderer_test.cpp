// Glyphs come from a font whose every cell pixel says which character and
// which column of the cell it is (renderFixtures.h), so each object-image
// pixel tells where it was copied from. Glyph copies are opaque and exact.
#include "preview/textRenderer.h"

#include "renderFixtures.h"

#include <gtest/gtest.h>

using namespace velkora;
using namespace velkora::test;

namespace
{

// Background for composing; its 240 per channel is the start value in the blend sums below.
const QRgb Face = qRgb(240, 240, 240);

// The cast matters where char is signed: a byte above 127 would turn negative and spill into the
// other channels. The column counts within the cell, not within the image.
std::uint32_t Glyph(char c, int column)
{
    return Rgba(static_cast<unsigned char>(c), column, 0, 255);
}

// Plain opaque text at the origin. The alpha of 50 has no effect until a test changes transparent,
// because "false" forces full opacity.
TextPreviewValues Values()
{
    TextPreviewValues v;
    v.visible = "true";
    v.font = "small_font";
    v.pos_x = "0";
    v.pos_y = "0";
    v.offset_y = "0";
    v.center_x = "false";
    v.condensed = "false";
    v.narrow = "false";
    v.transparent = "false";
    v.alpha = "50";
    return v;
}

// Renders into a fresh, clear image. The renderer writes the centring offset through the
// reference, and a later ComposeTextPreview must get that same value to place the block.
RawCanvas RenderText(const TFont &font, const std::string &lines, const TextPreviewValues &values,
                     int &offset, int w = 40, int h = 20)
{
    RawCanvas image(w, h);
    RenderTextObjectImage(image, font, lines, values, offset);
    return image;
}

} // namespace

TEST(TextRenderer, GlyphsAreCutFromTheirCells)
{
    TextPreviewValues values = Values();
    values.offset_y = "3";
    // Starts at -1 so that the 0 expected below must have been written by the renderer.
    int offset = -1;
    const RawCanvas image = RenderText(CellFont(8, 8), "AB\r\n", values, offset);
    EXPECT_EQ(offset, 0);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(image.Pixel(x, 3), Glyph('A', x));
        EXPECT_EQ(image.Pixel(x, 10), Glyph('A', x));
        EXPECT_EQ(image.Pixel(8 + x, 3), Glyph('B', x));
    }
    // The 8 × 8 cells fill columns 0 to 15 and rows 3 to 10, so these three pixels lie just
    // outside. CR and LF draw no glyph of their own.
    EXPECT_EQ(image.Pixel(16, 3), 0u);
    EXPECT_EQ(image.Pixel(0, 2), 0u);
    EXPECT_EQ(image.Pixel(0, 11), 0u);
}

// Narrow and condensed drop each glyph's first column and advance by 7 and 6.
TEST(TextRenderer, NarrowAndCondensedSpacing)
{
    // With both flags set, condensed wins and the advance is 6.
    struct Case {
        const char *what;
        const char *narrow, *condensed;
        int advance;
    };
    for (const Case &c : {Case{"narrow", "true", "false", 7}, Case{"condensed", "false", "true", 6},
                          Case{"both", "true", "true", 6}}) {
        SCOPED_TRACE(c.what);
        TextPreviewValues values = Values();
        values.narrow = c.narrow;
        values.condensed = c.condensed;
        int offset = 0;
        const RawCanvas image = RenderText(CellFont(8, 8), "AB\r\n", values, offset);
        EXPECT_EQ(image.Pixel(0, 0), 0u);
        // A is checked only up to the advance, because B's cell overlaps it: condensed, B's column
        // 1 lands on 6 + 1 = 7, where A's column 7 would be.
        for (int x = 1; x <= c.advance; ++x)
            EXPECT_EQ(image.Pixel(x, 0), Glyph('A', x)) << x;
        for (int col = 1; col < 8; ++col)
            EXPECT_EQ(image.Pixel(c.advance + col, 0), Glyph('B', col)) << col;
        // B's last column, 7, lands on advance + 7, so this is the first clear pixel.
        EXPECT_EQ(image.Pixel(c.advance + 8, 0), 0u);
    }
}

TEST(TextRenderer, CentringAroundTextOffsetX)
{
    TextPreviewValues values = Values();
    values.center_x = "true";
    int offset = 0;
    const TFont font = CellFont(8, 8);
    const RawCanvas image = RenderText(font, "ABCD\r\nAB\r\n", values, offset);
    // Half of the widest line: 4 glyphs × 8 / 2 = 16. The second line is 16 wide and so starts at
    // 16 - 8 = 8.
    EXPECT_EQ(offset, 16);
    EXPECT_EQ(image.Pixel(0, 0), Glyph('A', 0)); // the first line starts at 0
    EXPECT_EQ(image.Pixel(24, 0), Glyph('D', 0));
    EXPECT_EQ(image.Pixel(7, 8), 0u);
    EXPECT_EQ(image.Pixel(8, 8), Glyph('A', 0)); // the second at 8
    EXPECT_EQ(image.Pixel(16, 8), Glyph('B', 0));

    // Composed at pos_x 50, the block runs from 34 to 65: its middle is 50.
    values.pos_x = "50";
    QImage bitmap(80, 20, QImage::Format_BGR888);
    // The left edge is pos_x less the stored offset, 50 - 16 = 34. The weight 65025 is the pixel's
    // alpha byte times the blend alpha, 255 × 255, and it falls just short of 65536, so even
    // opaque text keeps a trace of the background.
    ASSERT_TRUE(ComposeTextPreview(bitmap, image, font, "ABCD\r\nAB\r\n", values, offset, Face));
    // Opaque red 65 at weight 65025: 240 + ⌊(65 − 240) × 65025 / 65536⌋ = 66, green 1.
    EXPECT_EQ(BitmapPixel(bitmap, 34, 0), qRgb(66, 1, 1));
    // The bitmap was created without a fill, so composing must have painted the background itself.
    EXPECT_EQ(BitmapPixel(bitmap, 33, 0), Face);

    values.center_x = "false";
    // Without centring the offset is reset to 0, not left at the earlier 16.
    const RawCanvas left = RenderText(font, "ABCD\r\nAB\r\n", values, offset);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(left.Pixel(0, 8), Glyph('A', 0));
}

TEST(TextRenderer, AlphaRule)
{
    struct Case {
        const char *transparent, *alpha;
        int expected;
    };
    // Opaque text ignores alpha, so "false" with 40 gives 255. Otherwise alpha is a percentage of
    // 255, 40 × 255 / 100 = 102, clamped so that 250 gives 255 and -1 gives 0; a value that is no
    // number gives 127.
    const Case cases[] = {
        {"true", "40", 102}, {"true", "", 127},    {"false", "40", 255},
        {"", "x", 127},      {"true", "250", 255}, {"true", "-1", 0},
    };
    for (const Case &c : cases) {
        TextPreviewValues values = Values();
        values.transparent = c.transparent;
        values.alpha = c.alpha;
        EXPECT_EQ(TextBlendAlpha(values), c.expected) << c.transparent << " " << c.alpha;
    }
    // Translucent: weight 255 × 102, 240 + ⌊−175 × 26010 / 65536⌋ = 170.
    TextPreviewValues values = Values();
    values.transparent = "true";
    values.alpha = "40";
    int offset = 0;
    const TFont font = CellFont(8, 8);
    const RawCanvas image = RenderText(font, "A\r\n", values, offset);
    QImage bitmap(20, 10, QImage::Format_BGR888);
    // Column 9 lies past the 8-column glyph: its raw pixel is 0, so its weight is 0 × 102 and the
    // background stays.
    ComposeTextPreview(bitmap, image, font, "A\r\n", values, offset, Face);
    EXPECT_EQ(qRed(BitmapPixel(bitmap, 0, 0)), 170);
    EXPECT_EQ(BitmapPixel(bitmap, 9, 0), Face); // the empty rest shows the background
}

TEST(TextRenderer, NullFontAndInvisibleTextDrawNothing)
{
    const TFont font = CellFont(8, 8);
    TextPreviewValues values = Values();
    // The font name "Null" takes effect only in composing, which then fills the background, skips
    // the text and still returns true.
    values.font = "Null";
    int offset = 0;
    const RawCanvas image = RenderText(font, "A\r\n", values, offset);
    EXPECT_EQ(image.Pixel(0, 0), Glyph('A', 0)); // still rendered
    QImage bitmap(20, 10, QImage::Format_BGR888);
    EXPECT_TRUE(ComposeTextPreview(bitmap, image, font, "A\r\n", values, offset, Face));
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), Face);

    // The font is restored so that visible alone decides. The black fill wipes the background left
    // by the previous call, which proves that this one repaints the whole bitmap even though it
    // returns false.
    values.font = "small_font";
    values.visible = "false";
    bitmap.fill(Qt::black);
    EXPECT_FALSE(ComposeTextPreview(bitmap, image, font, "A\r\n", values, offset, Face));
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), Face);
    EXPECT_EQ(BitmapPixel(bitmap, 19, 9), Face);
}

TEST(TextRenderer, AFontThatFailedToLoadLeavesTheImageClear)
{
    // Size and height are set, so the text can be laid out, but there are no pixels to cut glyphs
    // from.
    TFont missing; // kind 0, no pixels
    missing.size = 8;
    missing.height = 8;
    int offset = 0;
    const RawCanvas image = RenderText(missing, "AB\r\n", Values(), offset);
    EXPECT_EQ(image.Pixel(0, 0), 0u);
    // A character beyond a 128-character font leaves its cell transparent.
    const RawCanvas beyond = RenderText(CellFont(8, 8),
                                        "A\xe9"
                                        "B\r\n",
                                        Values(), offset);
    // Code 0xE9 is 233, cell row 233 / 32 = 7, while the font has rows 0 to 3. The cell still
    // advances by 8, which puts B at 16. The literal is split because B would otherwise be read as
    // another hex digit.
    EXPECT_EQ(beyond.Pixel(8, 0), 0u);
    EXPECT_EQ(beyond.Pixel(16, 0), Glyph('B', 0));
}

TEST(TextRenderer, TrueTypeTextIgnoresOffsetCentringAndAlpha)
{
    // Kind 2 takes another path: the raw image stays clear and ComposeTextPreview draws the text
    // straight into the bitmap.
    TFont font;
    font.kind = 2;
    font.face = "DejaVu Sans";
    font.size = 20;
    TextPreviewValues values = Values();
    values.pos_x = "10";
    values.pos_y = "5";
    values.offset_y = "30";
    values.center_x = "true";
    values.transparent = "true";
    values.alpha = "10";
    values.red = "255";
    values.green = "0";
    values.blue = "0";
    // An arbitrary non-zero start, so that an offset reset to 0 would be noticed.
    int offset = 7;
    const RawCanvas image = RenderText(font, "Hi\r\nHi\r\n", values, offset, 120, 80);
    EXPECT_EQ(offset, 7); // nothing laid out
    EXPECT_EQ(image.Pixel(0, 0), 0u);
    QImage bitmap(120, 80, QImage::Format_BGR888);
    ASSERT_TRUE(ComposeTextPreview(bitmap, image, font, "Hi\r\nHi\r\n", values, offset, Face));
    // Counts stand in for exact pixels, since glyph shapes and smoothed edges depend on the font
    // that is used.
    int pureRed = 0, misplaced = 0, secondLine = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb p = BitmapPixel(bitmap, x, y);
            if (p == Face)
                continue;
            // Blending at alpha 10 would leave much of the background's green and blue, so exact
            // red means the alpha was ignored.
            pureRed += p == qRgb(255, 0, 0);
            // Centring would push ink left of pos_x 10, and adding offset_y 30 would push the
            // second line past row 65.
            misplaced += x < 10 || y < 5 || y >= 5 + 60;
            secondLine += y >= 5 + 24;
        }
    EXPECT_GT(pureRed, 10); // full text colour: not blended
    EXPECT_EQ(misplaced, 0);
    EXPECT_GT(secondLine, 0); // CR LF starts a new line
}
