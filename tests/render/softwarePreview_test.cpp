/*
 * Sizes a SoftwarePreview for text or for a panel and checks the two pictures it holds,
 * PreviewBitmap and ObjectImage. A sizing call comes before each render, since RenderPanel draws
 * into the image that call sized. The last test needs no preview: it fills a TKivValues and reads
 * text properties back from it.
 */
#include "preview/softwarePreview.h"

#include "renderFixtures.h"

#include <gtest/gtest.h>

using namespace velkora;
using namespace velkora::test;

TEST(SoftwarePreview, TextHeightComesFromSizeY)
{
    struct Case {
        const char *sizeY;
        int height;
    };
    // The panel is 400 × 300: "0" and "abc" fall back to its height, 900 is kept although taller,
    // and -5 becomes 0.
    const Case cases[] = {
        {"0", 300},
        {"", 300},
        {"abc", 300},
        {"120", 120},
        {"900", 900},
        {"-5", 0},
        {"2000000000", SoftwarePreview::MaxTextHeight},
    };
    for (const Case &c : cases) {
        SoftwarePreview preview;
        preview.SizeForText({400, 300}, c.sizeY, qRgb(1, 2, 3));
        // A bitmap without rows has no width either.
        EXPECT_EQ(preview.PreviewBitmap.size(), c.height ? QSize(400, c.height) : QSize(0, 0))
            << c.sizeY;
        // Unlike the QImage, the raw image keeps its 400 columns at height 0.
        EXPECT_EQ(preview.ObjectImage.Width(), 400) << c.sizeY;
        EXPECT_EQ(preview.ObjectImage.Height(), c.height) << c.sizeY;
    }
}

TEST(SoftwarePreview, ResizingKeepsThePictureUntilTheNextRender)
{
    SoftwarePreview preview;
    preview.SizeForPanel({4, 3}, qRgb(9, 9, 9));
    EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, 3, 2), qRgb(9, 9, 9));
    preview.PreviewBitmap.scanLine(1)[3] = 200; // blue of pixel (1, 1)
    // Growing from 4 × 3 keeps that block, edited byte included; only columns 4 and 5 and rows 3
    // and 4 get the new colour.
    preview.SizeForPanel({6, 5}, qRgb(7, 7, 7));
    EXPECT_EQ(preview.PreviewBitmap.size(), QSize(6, 5));
    EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, 1, 1), qRgb(9, 9, 200));
    EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, 5, 1), qRgb(7, 7, 7));
    EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, 0, 4), qRgb(7, 7, 7));
    EXPECT_EQ(preview.ObjectImage.Width(), 6);
}

// A panel render into a resized image starts from scratch, not from what the
// last render into the old image left.
TEST(SoftwarePreview, PanelRenderAfterResizing)
{
    EditorModel model;
    model.Kind = ObjectKind::Panel;
    model.PanelBitmap = TRawBitmap::Filled(8, 8, Rgba(10, 20, 30, 255));
    TPanelSubElement button;
    button.bmapon.pixels = TRawBitmap::Filled(2, 2, Rgba(200, 0, 0, 255));
    model.Elements.push_back(button);
    SoftwarePreview preview;
    preview.SizeForPanel({8, 8}, 0);
    preview.RenderPanel(model);
    preview.SizeForPanel({9, 9}, 0);
    // With the button at x = 4, red at (0, 0) could only be a leftover of the first render.
    model.Elements[0].x = 4;
    preview.RenderPanel(model);
    EXPECT_EQ(preview.ObjectImage.Pixel(0, 0), Rgba(10, 20, 30, 255));
    EXPECT_EQ(preview.ObjectImage.Pixel(8, 8), 0u);
    EXPECT_EQ(preview.PanelBitmapSize, QSize(8, 8));
}

TEST(SoftwarePreview, TextValuesAreReadByName)
{
    TKivValues values;
    values.Clear();
    // Stored as Pos_X but found as pos_x: letter case does not matter.
    values.AddValue("Pos_X", "12", vfInteger);
    values.AddValue("font", "small_font", vfString);
    const TextPreviewValues v = ReadTextPreviewValues(values);
    EXPECT_EQ(v.pos_x, "12");
    EXPECT_EQ(v.font, "small_font");
    EXPECT_EQ(v.alpha, ""); // a property this engine version lacks
}
