#include "preview/pixelOperations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

using namespace velkora;

namespace
{

std::uint32_t Rgba(int r, int g, int b, int a)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
           std::uint32_t(a) << 24;
}

// ⌊n / d⌋ for d > 0, whatever the sign of n: the rounding every blend uses.
int FloorDiv(int n, int d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// A row-major picture that a test owns and views.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(std::size_t(w) * h, fill)
    {
    }
    std::uint32_t &at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    RawView View() const { return ViewOf(pixels.data(), width, height); }
};

Picture Random(int w, int h, unsigned seed)
{
    Picture p(w, h);
    std::mt19937 gen(seed);
    for (auto &px : p.pixels)
        px = gen();
    return p;
}

QImage Bitmap(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(QColor(fill));
    return img;
}

// Channel 0 blue, 1 green, 2 red of the bitmap pixel (x, y).
int Byte(const QImage &img, int x, int y, int channel)
{
    return img.constScanLine(y)[3 * x + channel];
}

} // namespace

// The documented cases of the three blends, one table.
TEST(PixelOperations, BlendsRoundTowardMinusInfinity)
{
    struct Case {
        const char *what;
        int source, target, sourceAlpha, alpha, expected;
        int op; // 0 raw onto raw (alpha byte of the source decides), 1 bitmap, 2 bitmap masked
    };
    const Case cases[] = {
        {"opaque 200 over 0 gives 199", 200, 0, 255, 0, 199, 0},
        {"transparent changes nothing", 200, 17, 0, 0, 17, 0},
        {"masked 255 over 0 at 255 gives 253", 255, 0, 255, 255, 253, 2},
        {"masked transparent changes nothing", 255, 40, 0, 255, 40, 2},
        {"100 onto 200 at 128 gives 150", 100, 200, 0, 128, 150, 1},
        {"101 onto 200 at 128 gives 150", 101, 200, 0, 128, 150, 1},
        {"alpha byte ignored unmasked", 0, 100, 255, 0, 100, 1},
        {"255 onto 0 at 255 gives 254", 255, 0, 0, 255, 254, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.op == 0) {
            RawCanvas target(1, 1);
            target.SetPixel(0, 0, Rgba(c.target, 0, 0, 0));
            const Picture source(1, 1, Rgba(c.source, 0, 0, c.sourceAlpha));
            BlendRawOntoRaw(target, source.View(), 0, 0);
            EXPECT_EQ(target.Pixel(0, 0) & 0xff, std::uint32_t(c.expected));
        } else {
            QImage bitmap = Bitmap(1, 1, qRgb(c.target, c.target, c.target));
            const Picture source(1, 1, Rgba(c.source, c.source, c.source, c.sourceAlpha));
            if (c.op == 1)
                BlendOntoBitmap(bitmap, source.View(), 0, 0, c.alpha);
            else
                BlendOntoBitmapMasked(bitmap, source.View(), 0, 0, c.alpha);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(Byte(bitmap, 0, 0, k), c.expected);
        }
    }
    // The alpha byte blends like the colours: 255 over 0 gives 254.
    RawCanvas target(1, 1);
    const Picture source(1, 1, Rgba(200, 0, 0, 255));
    BlendRawOntoRaw(target, source.View(), 0, 0);
    EXPECT_EQ(target.Pixel(0, 0), Rgba(199, 0, 0, 254));
}

// Every source byte, target byte and alpha, against the formula written out.
TEST(PixelOperations, BlendsMatchTheFormulaForEveryByte)
{
    RawCanvas raw(256, 256);
    Picture source(256, 256);
    QImage bitmap = Bitmap(256, 256, 0);
    QImage masked = bitmap;
    for (int a = 0; a < 256; a += 1) {
        for (int t = 0; t < 256; ++t)
            for (int s = 0; s < 256; ++s) {
                raw.SetPixel(t, s, Rgba(t, 255 - t, t, t));
                source.at(t, s) = Rgba(s, s, 255 - s, a);
                for (QImage *img : {&bitmap, &masked}) {
                    uchar *d = img->scanLine(s) + 3 * t;
                    d[0] = d[1] = d[2] = uchar(t);
                }
            }
        BlendRawOntoRaw(raw, source.View(), 0, 0);
        const int bitmapAlpha = 255 - a; // a second, independent alpha
        BlendOntoBitmap(bitmap, source.View(), 0, 0, bitmapAlpha);
        BlendOntoBitmapMasked(masked, source.View(), 0, 0, bitmapAlpha);
        for (int t = 0; t < 256; ++t)
            for (int s = 0; s < 256; ++s) {
                const std::uint32_t p = raw.Pixel(t, s);
                const int red = t + FloorDiv((s - t) * a, 256);
                const int green = (255 - t) + FloorDiv((s - (255 - t)) * a, 256);
                const int blue = t + FloorDiv((255 - s - t) * a, 256);
                const int alpha = t + FloorDiv((a - t) * a, 256);
                ASSERT_EQ(p, Rgba(red, green, blue, alpha))
                    << "a " << a << " t " << t << " s " << s;
                // Blue of the bitmap comes from the source's blue byte, red from red.
                ASSERT_EQ(Byte(bitmap, t, s, 0), t + FloorDiv((255 - s - t) * bitmapAlpha, 256));
                ASSERT_EQ(Byte(bitmap, t, s, 2), t + FloorDiv((s - t) * bitmapAlpha, 256));
                const int w = a * bitmapAlpha;
                ASSERT_EQ(Byte(masked, t, s, 0), t + FloorDiv((255 - s - t) * w, 65536));
                ASSERT_EQ(Byte(masked, t, s, 1), t + FloorDiv((s - t) * w, 65536));
            }
    }
}

TEST(PixelOperations, CropRawSizesAndContents)
{
    Picture source(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            source.at(x, y) = std::uint32_t(100 + 10 * x + y);
    struct Case {
        int x0, y0, w, h;
        int width, height; // of the result
    };
    const Case cases[] = {
        {0, 0, 2, 2, 5, 4},   // reaches to the source's right and bottom edges
        {1, 1, 10, 1, 10, 3}, // wider than the rest of the source
        {4, 3, 1, 1, 1, 1},   // the last pixel
        {7, 0, 3, 2, 3, 4},   // right of the source: all transparent
        {-2, -1, 3, 3, 7, 5}, // left of and above the source
        {0, 0, -5, -5, 5, 4}, // a negative size asks for nothing more than the rest
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.w << "x" << c.h);
        const RawView cut = CropRaw(source.View(), c.x0, c.y0, c.w, c.h);
        EXPECT_EQ(cut.width, c.width);
        EXPECT_EQ(cut.height, c.height);
        for (int y = 0; y < cut.height; ++y)
            for (int x = 0; x < cut.width; ++x) {
                const int sx = x + c.x0, sy = y + c.y0;
                const bool read = x < c.w && y < c.h && sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
                EXPECT_EQ(cut.Pixel(x, y), read ? std::uint32_t(100 + 10 * sx + sy) : 0u)
                    << x << "," << y;
            }
    }
    EXPECT_TRUE(CropRaw(RawView{}, 0, 0, 4, 4).empty());
    // A cut of a cut keeps reading the same pixels.
    const RawView inner = CropRaw(CropRaw(source.View(), 1, 1, 4, 3), 1, 1, 2, 2);
    EXPECT_EQ(inner.Pixel(0, 0), source.at(2, 2));
    EXPECT_EQ(inner.Pixel(1, 1), source.at(3, 3));
}

TEST(PixelOperations, CropRawOfHugeSizesCopiesNothing)
{
    const Picture source(4, 4, Rgba(1, 2, 3, 255));
    const RawView cut = CropRaw(source.View(), -2000000000, 2000000000, 2147483647, 2147483647);
    EXPECT_EQ(cut.width, 2147483647);
    EXPECT_EQ(cut.Pixel(0, 0), 0u);
    RawCanvas target(8, 8);
    BlendRawOntoRaw(target, cut, -5, -5);
    CopyRawColumns(cut, target, 0, 0, 0);
    EXPECT_EQ(target.Pixel(7, 7), 0u);
}

TEST(PixelOperations, CopyRawColumnsModes)
{
    // A source of 9 columns: step (9 - 1) div mode is 8 for narrow, 4 for condensed.
    Picture source(9, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x)
            source.at(x, y) = std::uint32_t(10 * (x + 1) + y);
    struct Case {
        int mode, x, y;
        std::vector<int>
            row0; // target columns 0..11 of row y: the source column + 1, 0 when untouched
    };
    const Case cases[] = {
        {0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}},
        {0, -3, 0, {4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0}},
        {0, 6, 1, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}},
        // Narrow: column 0 and 8 dropped; column 1 to target 1, ... 7 to target 7.
        {1, 0, 0, {0, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}},
        // Condensed: columns 0, 4 and 8 dropped; the rest close up from x + 1.
        {2, 2, 0, {0, 0, 0, 2, 3, 4, 6, 7, 8, 0, 0, 0}},
        // Off the left edge: the k-th kept column still goes to x + k; what
        // falls left of the target is not written.
        {2, -2, 0, {4, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.x << "," << c.y);
        RawCanvas target(12, 3);
        CopyRawColumns(source.View(), target, c.x, c.y, c.mode);
        for (int tx = 0; tx < 12; ++tx) {
            const std::uint32_t want = c.row0[tx] ? std::uint32_t(10 * c.row0[tx]) : 0u;
            EXPECT_EQ(target.Pixel(tx, c.y), want) << "column " << tx;
        }
        // Rows below the source's last row stay untouched.
        if (c.y == 0) {
            EXPECT_EQ(target.Pixel(1, 2), 0u);
        }
    }
}

TEST(PixelOperations, CopyRawColumnsIsOpaqueAndClearsWithTheExtension)
{
    RawCanvas target(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            target.SetPixel(x, y, Rgba(9, 9, 9, 255));
    Picture source(1, 1, Rgba(5, 0, 0, 0)); // transparent, copied all the same
    CopyRawColumns(CropRaw(source.View(), 0, 0, 3, 2), target, 1, 0, 0);
    EXPECT_EQ(target.Pixel(0, 0), Rgba(9, 9, 9, 255));
    EXPECT_EQ(target.Pixel(1, 0), Rgba(5, 0, 0, 0));
    EXPECT_EQ(target.Pixel(2, 0), 0u);
    EXPECT_EQ(target.Pixel(3, 1), 0u);
}

// Narrow and condensed on a source of at most `mode` columns: the step would
// be 0. Such a source loses its column 0, as every wider glyph does.
TEST(PixelOperations, CopyRawColumnsWithoutAStep)
{
    for (int mode : {1, 2}) {
        for (int width = 1; width <= mode; ++width) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " width " << width);
            Picture source(width, 1);
            for (int x = 0; x < width; ++x)
                source.at(x, 0) = std::uint32_t(x + 1);
            RawCanvas target(4, 1);
            CopyRawColumns(source.View(), target, 0, 0, mode);
            EXPECT_EQ(target.Pixel(0, 0), 0u);
            EXPECT_EQ(target.Pixel(1, 0), width == 2 ? 2u : 0u);
        }
    }
}

TEST(PixelOperations, EmptyPicturesDoNothing)
{
    RawCanvas target(2, 2);
    target.SetPixel(0, 0, 7);
    const RawView none;
    CopyRawColumns(none, target, 0, 0, 0);
    BlendRawOntoRaw(target, none, 0, 0);
    EXPECT_EQ(target.Pixel(0, 0), 7u);
    RawCanvas empty;
    const Picture source(1, 1, 5);
    CopyRawColumns(source.View(), empty, 0, 0, 0); // must not write anywhere
    QImage bitmap = Bitmap(2, 2, qRgb(1, 2, 3));
    BlendOntoBitmap(bitmap, none, 0, 0, 255);
    BlendOntoBitmapMasked(bitmap, none, 0, 0, 255);
    EXPECT_EQ(Byte(bitmap, 0, 0, 2), 1);
}

// The one-pass fill and blend gives exactly the pixels of a fill followed by
// the blend and, where clipped, the fill again.
TEST(PixelOperations, FillAndBlendEqualsFillThenBlend)
{
    const Picture source = Random(23, 17, 7);
    const RawView views[] = {
        source.View(),
        CropRaw(source.View(), 3, 2, 30, 25),  // transparent black right of and below the block
        CropRaw(source.View(), -4, -3, 10, 6), // and left of and above it
    };
    constexpr long long None = LLONG_MAX;
    struct Case {
        int x, y, alpha;
        bool masked;
        long long endColumn, endRow; // where the background comes back
    };
    const Case cases[] = {
        {0, 0, 255, false, None, None}, {5, 4, 128, false, None, None},
        {-6, -5, 50, true, None, None}, {30, 2, 204, true, None, None},
        {7, 3, 127, false, 20, 12},     {-3, 9, 255, true, 0, 5},
        {2, 1, 0, false, 15, None},     {4, 4, 255, true, 40, 40},
        {4, 4, 255, false, -300, 3},    {1, 1, 100, true, 8, -7},
    };
    const QRgb face = qRgb(240, 200, 160);
    for (std::size_t v = 0; v < std::size(views); ++v) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << "view " << v << " at " << c.x << "," << c.y
                                              << " alpha " << c.alpha << " masked " << c.masked);
            QImage expected = Bitmap(32, 24, face);
            if (c.masked)
                BlendOntoBitmapMasked(expected, views[v], c.x, c.y, c.alpha);
            else
                BlendOntoBitmap(expected, views[v], c.x, c.y, c.alpha);
            if (c.endColumn != None)
                FillBitmap(expected, int(std::max(c.endColumn, -1000LL)), 0, 2000, 2000, face);
            if (c.endRow != None)
                FillBitmap(expected, 0, int(std::max(c.endRow, -1000LL)), 2000, 2000, face);
            QImage actual = Bitmap(32, 24, qRgb(1, 2, 3));
            FillAndBlendOntoBitmap(actual, face, views[v], c.x, c.y, c.alpha, c.masked, c.endColumn,
                                   c.endRow);
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(PixelOperations, FillBitmapClipsToTheBitmap)
{
    QImage bitmap = Bitmap(4, 3, qRgb(0, 0, 0));
    FillBitmap(bitmap, 2, -5, 100, 7, qRgb(10, 20, 30));
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(bitmap.pixel(2, 0), qRgb(10, 20, 30));
    EXPECT_EQ(bitmap.pixel(3, 1), qRgb(10, 20, 30));
    EXPECT_EQ(bitmap.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(Byte(bitmap, 2, 0, 0), 30); // blue first
}
