/*
 * Checks how TUniDIB sizes its memory, stores pixels at each bit count and turns them into a
 * QImage. Pixels are reached by position with SetPixel and GetPixel, or in sequence with WriteNext
 * and ReadNext from the place MoveTo sets; both ways must address the same bytes. Values are
 * palette indexes up to 8 bits and packed red, green, blue above that, with a layout number
 * choosing the channel widths at 16 bits.
 */
#include "imaging/decodedBitmap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace velkora;

TEST(UniDIB, CreationChoosesBitCountSizeAndColours)
{
    struct Case {
        int width, height, requested;
        int bitCount, stride, rows, colorCount;
        TUniDIB::ColorUse use;
    };
    using U = TUniDIB::ColorUse;
    // A requested depth goes up to the next of 1, 4, 8, 16, 24 and 32. The stride is the row's
    // bytes rounded up to a multiple of four: 33 pixels at 1 bit take 5 bytes, so 8, and 3 pixels
    // at 24 bits take 9, so 12.
    const Case cases[] = {
        {3, 2, 0, 1, 4, 2, 2, U::Palette},   {33, 2, 1, 1, 8, 2, 2, U::Palette},
        {3, 2, 2, 4, 4, 2, 16, U::Palette},  {9, 1, 4, 4, 8, 1, 16, U::Palette},
        {3, 2, 5, 8, 4, 2, 256, U::Palette}, {5, 2, 8, 8, 8, 2, 256, U::Palette},
        {3, 2, 9, 16, 8, 2, 0, U::Rgb},      {3, 2, 16, 16, 8, 2, 0, U::Rgb},
        {3, 2, 17, 24, 12, 2, 0, U::Rgb},    {3, 2, 24, 24, 12, 2, 0, U::Rgb},
        {3, 2, 25, 32, 12, 2, 0, U::Rgb},    {3, 2, 32, 32, 12, 2, 0, U::Rgb},
        {0, 0, 8, 8, 4, 1, 256, U::Palette}, {-7, -3, 24, 24, 4, 3, 0, U::Rgb},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.requested);
        TUniDIB d(c.width, c.height, c.requested);
        EXPECT_EQ(d.BitCount(), c.bitCount);
        EXPECT_EQ(d.Stride(), c.stride);
        EXPECT_EQ(d.Rows(), c.rows);
        EXPECT_EQ(d.Width(), c.width < 1 ? 1 : c.width);
        // A negative height keeps its sign, which marks the top row as first in memory; Rows gives
        // its magnitude. A width below 1 becomes 1.
        EXPECT_EQ(d.Height(), c.height == 0 ? 1 : c.height);
        EXPECT_EQ(d.ColorCount(), c.colorCount);
        EXPECT_EQ(d.Colors(), c.use);
        EXPECT_EQ(d.Header().size, 40u);
        EXPECT_EQ(d.Header().planes, 1);
        EXPECT_EQ(d.ByteSize(), size_t(c.stride) * size_t(c.rows));
    }
    // Both ask for more than 16384 * 16384 pixels, the second by a single one and with a negative
    // height, so the limit must look at the magnitude.
    EXPECT_THROW(TUniDIB(16385, 16384, 8), std::length_error);
    EXPECT_THROW(TUniDIB(1, -(16384 * 16384 + 1), 1), std::length_error);
}

TEST(UniDIB, PixelsRoundTripInEveryFormat)
{
    struct Case {
        int bits, layout;
        uint32_t mask; // the bits a value of this format keeps
    };
    // At 16 bits each channel sits in its own byte of the value, unscaled. Layout 0 keeps five
    // bits of each; layouts 1, 2 and 3 give a sixth bit to red, green and blue in turn.
    const Case cases[] = {
        {1, 0, 0x1},       {4, 0, 0xF},       {8, 0, 0xFF},
        {16, 0, 0x1F1F1F}, {16, 1, 0x3F1F1F}, {16, 2, 0x1F3F1F},
        {16, 3, 0x1F1F3F}, {24, 0, 0xFFFFFF}, {32, 0, 0xFFFFFFFF},
    };
    // 13 pixels end a row inside a byte at both 1 and 4 bits.
    const int w = 13, h = 3;
    auto valueAt = [](int x, int y, uint32_t mask) {
        // Unsigned arithmetic lets the products wrap. All three constants are odd, so at 1 bit the
        // pattern is a chequerboard: 1 at (0, 0), 0 at (1, 0) and at (0, 1).
        return (uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u) ^ 0x9E3779B9u) & mask;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, layout " << c.layout);
        TUniDIB d(w, h, c.bits, c.layout);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                d.SetPixel(x, y, valueAt(x, y, c.mask));
        // Every pixel read after all were written: a write that spills into a
        // neighbour shows here.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(d.GetPixel(x, y), valueAt(x, y, c.mask)) << x << "," << y;

        TUniDIB s(w, h, c.bits, c.layout);
        for (int y = 0; y < h; ++y) {
            // Needed for each row, because the cursor does not skip row padding: at 1 bit a 14th
            // write would land in the unused bits and not in the next row.
            s.MoveTo(0, y);
            for (int x = 0; x < w; ++x)
                s.WriteNext(valueAt(x, y, c.mask) ^ c.mask);
        }
        // Starts inside a row; at 1 bit that is also inside a byte.
        s.MoveTo(3, 1);
        for (int x = 3; x < w; ++x)
            ASSERT_EQ(s.ReadNext(), valueAt(x, 1, c.mask) ^ c.mask) << x;
        EXPECT_EQ(s.GetPixel(5, 2), valueAt(5, 2, c.mask) ^ c.mask);
    }
}

TEST(UniDIB, StoredBytesFollowEachFormat)
{
    struct Case {
        int bits, layout, x;
        uint32_t value;
        std::vector<uint8_t> rowStart;
    };
    // The leftmost pixel takes the highest bits of its byte, so x = 9 at 1 bit is 0x40 in the
    // second byte. 16-bit words are stored low byte first, and a sixth channel bit goes to bit 15:
    // in layout 1 red 0x3E gives 0x7C00 from its upper five bits, while red 1 gives only 0x8000.
    const Case cases[] = {
        {1, 0, 0, 1, {0x80, 0}},
        {1, 0, 9, 1, {0, 0x40}},
        {4, 0, 0, 0xA, {0xA0}},
        {4, 0, 1, 0xA, {0x0A}},
        {8, 0, 1, 0x7E, {0, 0x7E}},
        {16, 0, 0, 0x1F0000, {0x00, 0x7C}},
        {16, 0, 1, 0x00001F, {0, 0, 0x1F, 0x00}},
        {16, 1, 0, 0x010000, {0x00, 0x80}},
        {16, 1, 0, 0x3E0000, {0x00, 0x7C}},
        {16, 2, 0, 0x000100, {0x00, 0x80}},
        {16, 3, 0, 0x00003F, {0x1F, 0x80}},
        {24, 0, 1, 0x112233, {0, 0, 0, 0x33, 0x22, 0x11}},
        {32, 0, 0, 0xAABBCCDD, {0xDD, 0xCC, 0xBB, 0xAA}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "/" << c.layout << " x=" << c.x);
        TUniDIB d(16, 2, c.bits, c.layout);
        // Writes to row 1 so that the step from row to row is tested too.
        d.SetPixel(c.x, 1, c.value);
        const std::vector<uint8_t> got(d.Row(1), d.Row(1) + c.rowStart.size());
        EXPECT_EQ(got, c.rowStart);
    }
    // Bit 15 is written as 0 and ignored on reading in layout 0.
    TUniDIB d(2, 1, 16, 0);
    d.Row(0)[1] = 0x80;
    EXPECT_EQ(d.GetPixel(0, 0), 0u);
}

TEST(UniDIB, AccessOutsideThePictureTouchesNothing)
{
    TUniDIB d(3, 2, 24);
    const std::vector<uint8_t> before(d.Pixels(), d.Pixels() + d.ByteSize());
    d.SetPixel(-1, 0, 0xFFFFFF);
    // x = 3 would fall into the padding, bytes 9 to 11 of the 12-byte row. That is why all of the
    // memory is compared and not just the pixels.
    d.SetPixel(3, 0, 0xFFFFFF);
    d.SetPixel(0, 2, 0xFFFFFF);
    d.MoveTo(-5, 0);
    d.WriteNext(0xFFFFFF);
    EXPECT_EQ(std::vector<uint8_t>(d.Pixels(), d.Pixels() + d.ByteSize()), before);
    EXPECT_EQ(d.GetPixel(0, -1), 0u);
    // The cursor runs through the row padding into the next row, and stops at
    // the end of the pixel memory.
    d.MoveTo(2, 0);
    // The three writes fill bytes 6 to 8, the padding at 9 to 11, and bytes 12 to 14, which are
    // pixel (0, 1).
    d.WriteNext(0x010203);
    d.WriteNext(0x040506);
    d.WriteNext(0x070809);
    EXPECT_EQ(d.GetPixel(2, 0), 0x010203u);
    EXPECT_EQ(d.GetPixel(0, 1), 0x070809u);
    d.MoveTo(2, 1);
    // From byte 18 two values fit before the end at 24. The third is dropped, and reading there
    // gives 0.
    d.WriteNext(0x0A0B0C);
    d.WriteNext(0x0D0E0F);
    d.WriteNext(0x111213);
    d.MoveTo(2, 1);
    EXPECT_EQ(d.ReadNext(), 0x0A0B0Cu);
    EXPECT_EQ(d.ReadNext(), 0x0D0E0Fu);
    EXPECT_EQ(d.ReadNext(), 0u);

    // Layout 4 can be created but has no pixel access, so even a position inside the picture
    // throws.
    TUniDIB none(2, 2, 16, 4);
    EXPECT_FALSE(none.HasPixelAccess());
    EXPECT_THROW(none.SetPixel(0, 0, 1), std::logic_error);
    EXPECT_THROW(none.ReadNext(), std::logic_error);
}

TEST(UniDIB, DrawToShowsRowsAndColours)
{
    TPaletteEntry entries[] = {{1, 2, 3, 0}, {200, 100, 50, 9}};
    TUniDIB up(2, 2, 8);
    up.SetColorTable(entries);
    EXPECT_EQ(up.ColorTable()[1].red, 200);
    EXPECT_EQ(up.ColorTable()[1].blue, 50);
    // Two entries were given for 256 colours; the next one stays black.
    EXPECT_EQ(up.ColorTable()[2].red, 0);
    up.SetPixel(0, 0, 1); // memory row 0 is the bottom row of a positive height
    QImage img = up.DrawTo();
    ASSERT_EQ(img.size(), QSize(2, 2));
    EXPECT_EQ(img.pixel(0, 1), qRgb(200, 100, 50));
    EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));

    // With a negative height, memory row 0 is the top row, so the same write now shows at y = 0.
    TUniDIB down(2, -2, 8);
    down.SetColorTable(entries);
    down.SetPixel(0, 0, 1);
    EXPECT_EQ(down.DrawTo().pixel(0, 0), qRgb(200, 100, 50));

    struct Case {
        int bits, layout;
        uint32_t value;
        QRgb shown;
    };
    // Five and six bit channels are stretched to the full range: 31 of 31 and 63 of 63 give 255,
    // and 16 of 31 gives 131.6, shown as 132. The top byte of a 32-bit value is not used as alpha:
    // it is 0 here and the pixel is still opaque.
    const Case cases[] = {
        {16, 0, 0x1F0010, qRgb(255, 0, 132)},
        {16, 1, 0x3F1F00, qRgb(255, 255, 0)},
        {24, 0, 0x102030, qRgb(0x10, 0x20, 0x30)},
        {32, 0, 0x00405060, qRgb(0x40, 0x50, 0x60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        TUniDIB rgb(1, 1, c.bits, c.layout);
        rgb.SetPixel(0, 0, c.value);
        rgb.SetColorTable(entries); // no effect on RGB containers
        EXPECT_EQ(rgb.DrawTo().pixel(0, 0), c.shown);
    }
    // Nine pixels reach into a second byte: pixel 8 is its first bit and pixel 7 the last bit of
    // the byte before.
    TUniDIB mono(9, 1, 1);
    mono.SetColorTable(entries);
    mono.SetPixel(8, 0, 1);
    EXPECT_EQ(mono.DrawTo().pixel(8, 0), qRgb(200, 100, 50));
    EXPECT_EQ(mono.DrawTo().pixel(7, 0), qRgb(1, 2, 3));
}
