/*
 * Checks the bitmap type that takes its pixels row by row but is indexed by column first. Copies
 * share one pixel buffer, comparison goes by shape and pixels, and a shape that does not match its
 * pixel count gives an empty bitmap.
 */
#include "model/rawBitmap.h"

#include <gtest/gtest.h>

using namespace velkora;

TEST(RawBitmapTest, ReadsAsColumnsOfRowMajorPixels)
{
    // Rows 0 and 1 of a 3 x 2 picture.
    const TRawBitmap raw(3, 2, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(raw.size(), 3u);
    ASSERT_EQ(raw[0].size(), 2u);
    EXPECT_EQ(raw.Width(), 3);
    EXPECT_EQ(raw.Height(), 2);
    // raw[x][y] reads element y * 3 + x: column 2 of row 0 is element 2, the value 3, and column 0
    // of row 1 is element 3, the value 4.
    EXPECT_EQ(raw[2][0], 3u);
    EXPECT_EQ(raw[0][1], 4u);
    EXPECT_EQ(raw.Pixel(1, 1), 5u);
    EXPECT_EQ(raw.Row(1)[2], 6u);
    EXPECT_EQ(raw.front()[1], 4u);
}

TEST(RawBitmapTest, CopiesShareTheirPixels)
{
    const TRawBitmap raw = TRawBitmap::Filled(64, 64, RawPixel(1, 2, 3, 255));
    const TRawBitmap copy = raw;
    EXPECT_TRUE(copy.SharesPixelsWith(raw));
    EXPECT_EQ(copy.Data(), raw.Data());
    EXPECT_EQ(copy, raw);

    // Equal pixels compare equal without sharing; a different pixel or shape does not.
    const TRawBitmap same = TRawBitmap::Filled(64, 64, RawPixel(1, 2, 3, 255));
    EXPECT_FALSE(same.SharesPixelsWith(raw));
    EXPECT_EQ(same, raw);
    std::vector<std::uint32_t> pixels(64 * 64, RawPixel(1, 2, 3, 255));
    pixels.back() = 0;
    EXPECT_NE(TRawBitmap(64, 64, pixels), raw);
    // 32 x 128 also makes 4096 equal pixels, so only the shape tells the two apart.
    EXPECT_NE(TRawBitmap::Filled(32, 128, RawPixel(1, 2, 3, 255)), raw);

    TRawBitmap cleared = copy;
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(raw.Pixel(63, 63), RawPixel(1, 2, 3, 255));
}

TEST(RawBitmapTest, ShapesThatDoNotFitTheirPixelsAreEmpty)
{
    const struct {
        int width;
        int height;
        std::size_t pixels;
    } cases[] = {{0, 4, 0}, {4, 0, 0}, {-2, -2, 4}, {2, 3, 5}, {2, 3, 7}};
    // -2 x -2 gives a product of 4 that matches its pixel count, so the signs have to be checked
    // on their own.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.pixels);
        const TRawBitmap raw(c.width, c.height, std::vector<std::uint32_t>(c.pixels));
        EXPECT_TRUE(raw.empty());
        EXPECT_EQ(raw.Height(), 0);
        EXPECT_EQ(raw, TRawBitmap());
    }
    EXPECT_TRUE(TRawBitmap::Filled(0, 5, 1).empty());
}
