/*
 * Drives SoftwarePreview without a window and compares single pixels of its result with values
 * worked out by hand. The calls come in a fixed order: a SizeFor call makes the two images, a
 * Render call draws the object into ObjectImage, and a Compose call blends that over the
 * background into PreviewBitmap. The two images differ in layout: ObjectImage holds 32-bit values
 * with red lowest, PreviewBitmap three bytes per pixel with blue first. PanelModel and
 * ComposedPanel supply the common scene, so the expected numbers depend on their positions and
 * colours.
 */
#include "preview/softwarePreview.h"

#include "renderFixtures.h"

#include <gtest/gtest.h>

using namespace velkora;
using namespace velkora::test;

TEST(SoftwarePreview, TextHeightComesFromSizeY)
{
    // The preview area is 400 x 300. Zero, empty and non-numeric heights fall back to its 300
    // rows, while "-5" is a number and is clamped to 0; the last case is cut to the upper limit.
    struct Case {
        const char *sizeY;
        int height;
    };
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
        // Unlike the QImage, the object image keeps its 400 columns when it has no rows.
        EXPECT_EQ(preview.ObjectImage.Width(), 400) << c.sizeY;
        EXPECT_EQ(preview.ObjectImage.Height(), c.height) << c.sizeY;
    }
}

TEST(SoftwarePreview, ResizingKeepsThePictureUntilTheNextRender)
{
    SoftwarePreview preview;
    preview.SizeForPanel({4, 3}, qRgb(9, 9, 9));
    EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, 3, 2), qRgb(9, 9, 9));
    // Marks one pixel by hand, so the test can tell a kept picture from one filled anew: byte 3 of
    // the row is the blue byte of the second pixel.
    preview.PreviewBitmap.scanLine(1)[3] = 200; // blue of pixel (1, 1)
    preview.SizeForPanel({6, 5}, qRgb(7, 7, 7));
    EXPECT_EQ(preview.PreviewBitmap.size(), QSize(6, 5));
    EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, 1, 1), qRgb(9, 9, 200));
    // Columns and rows gained by growing from 4 x 3 to 6 x 5 take the new colour 7; the old area
    // keeps 9.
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
    // The first render leaves the red 2 x 2 button at the top left corner. After the resize the
    // button moves to x 4, so any red still at 0, 0 would be a leftover.
    preview.SizeForPanel({8, 8}, 0);
    preview.RenderPanel(model);
    preview.SizeForPanel({9, 9}, 0);
    model.Elements[0].x = 4;
    preview.RenderPanel(model);
    EXPECT_EQ(preview.ObjectImage.Pixel(0, 0), Rgba(10, 20, 30, 255));
    // The 8 x 8 bitmap ends at index 7, so the last pixel of the 9 x 9 image must be fully
    // transparent.
    EXPECT_EQ(preview.ObjectImage.Pixel(8, 8), 0u);
    // The recorded size is that of the panel's bitmap, not of the enlarged image.
    EXPECT_EQ(preview.PanelBitmapSize, QSize(8, 8));
}

namespace
{

// The backdrop in the blending sums: 240 is far enough from both 0 and 255 for a rounding
// difference to show in either direction.
const QRgb Face = qRgb(240, 240, 240);

// Places the panel at 1, 1, so preview coordinates are panel coordinates plus one: the button at
// 2, 1 covers x 3 to 6 and y 2 to 3 of the preview. Only the exact text "true" switches overlay
// on.
EditorModel PanelModel(const TRawBitmap &bitmap, const std::string &overlay)
{
    EditorModel model;
    model.Kind = ObjectKind::Panel;
    model.PanelProperties.pos_x = ScriptNumber(1);
    model.PanelProperties.pos_y = ScriptNumber(1);
    model.PanelProperties.flagSet = pfVisible;
    model.PanelProperties.Set(pfOverlay, overlay == "true");
    model.PanelBitmap = bitmap;
    // A 4 x 2 red button at 2, 1 of the panel.
    TPanelSubElement button;
    button.elementType = etButton;
    button.x = 2;
    button.y = 1;
    button.bmapon.pixels = TRawBitmap::Filled(4, 2, Rgba(255, 0, 0, 255));
    model.Elements.push_back(button);
    return model;
}

// Runs the whole sequence on a fresh preview of 8 x 5 pixels. Options are set before the first
// call, and shownVisible is the visible value handed to the compose step, empty when there is
// none.
QImage ComposedPanel(const EditorModel &model, const PreviewOptions &options = {},
                     const std::string &shownVisible = "")
{
    SoftwarePreview preview;
    preview.Options = options;
    preview.SizeForPanel({8, 5}, Face);
    preview.RenderPanel(model);
    preview.ComposePanel(model, shownVisible, Face, qRgb(0, 0, 0));
    return preview.PreviewBitmap;
}

} // namespace

// The button is blended onto the object image first: red ⌊255 × 255 / 256⌋ =
// 254 with alpha 254 where nothing lay below it, over the blue bitmap red 254
// with alpha 255. Composed at A 255 over the face 240: opaque 240 + ⌊14 × 255
// / 256⌋ = 253 and 240 − 240 = 0; masked by alpha 254 (255 over the bitmap)
// 240 + ⌊14 × 64770 / 65536⌋ = 253 and 240 + ⌊−240 × 64770 / 65536⌋ = 2
// (1 with 65025).
TEST(SoftwarePreview, ElementsBeyondThePanelBitmapOrWithoutOneAreDrawnWhole)
{
    // At 1, 1 this bitmap covers 1 to 3 in both directions. It meets the button only in column 3,
    // which gives probes on the overlap, on either picture alone and on neither.
    const TRawBitmap blue = TRawBitmap::Filled(3, 3, Rgba(0, 0, 255, 255));
    struct Probe {
        int x, y;
        QRgb overlayOff, overlayOn, noBitmap;
    };
    const Probe probes[] = {
        {3, 2, qRgb(253, 0, 0), qRgb(253, 1, 1), qRgb(253, 2, 2)}, // button over the bitmap
        {5, 2, qRgb(253, 2, 2), qRgb(253, 2, 2), qRgb(253, 2, 2)}, // button right of it
        {6, 3, qRgb(253, 2, 2), qRgb(253, 2, 2), qRgb(253, 2, 2)}, // its last pixel
        {7, 2, Face, Face, Face},                                  // right of the button
        {2, 3, qRgb(0, 0, 254), qRgb(1, 1, 254), Face},            // bitmap, no button
        {1, 1, qRgb(0, 0, 254), qRgb(1, 1, 254), Face},            // the panel's corner
        {4, 4, Face, Face, Face},                                  // below everything
    };
    // Overlay off lays the bitmap's area down as opaque, overlay on weighs it by the pixel's own
    // alpha as well. Without a bitmap the button is masked by alpha in both modes.
    const QImage off = ComposedPanel(PanelModel(blue, "false"));
    const QImage on = ComposedPanel(PanelModel(blue, "true"));
    const QImage none = ComposedPanel(PanelModel(TRawBitmap(), "false"));
    for (const Probe &p : probes) {
        EXPECT_EQ(BitmapPixel(off, p.x, p.y), p.overlayOff) << p.x << "," << p.y;
        EXPECT_EQ(BitmapPixel(on, p.x, p.y), p.overlayOn) << p.x << "," << p.y;
        EXPECT_EQ(BitmapPixel(none, p.x, p.y), p.noBitmap) << p.x << "," << p.y;
    }
}

TEST(SoftwarePreview, HiddenObjectsAreDrawnUnlessTheFlagIsFollowed)
{
    EditorModel panel = PanelModel(TRawBitmap::Filled(3, 3, Rgba(0, 0, 255, 255)), "false");
    // Clears the flag that PanelModel sets. The panel is still drawn by default, disappears with
    // asStarted, and returns when "true" is passed as its shown value.
    panel.PanelProperties.Set(pfVisible, false);
    PreviewOptions asStarted;
    asStarted.asStarted = true;
    EXPECT_EQ(BitmapPixel(ComposedPanel(panel), 1, 1), qRgb(0, 0, 254));
    EXPECT_EQ(BitmapPixel(ComposedPanel(panel, asStarted), 1, 1), Face);
    EXPECT_EQ(BitmapPixel(ComposedPanel(panel, asStarted, "true"), 1, 1), qRgb(0, 0, 254))
        << "the value list's visible entry, while the panel is shown, counts";

    EditorModel text;
    text.Kind = ObjectKind::Text;
    text.TextFont = CellFont(2, 2);
    text.TextLines = "A";
    TextPreviewValues values;
    values.visible = "";
    values.transparent = "false";
    // An empty visible value hides the text only when the flag is followed; then the red channel
    // stays at the face's 240.
    for (const bool follow : {false, true}) {
        SoftwarePreview preview;
        preview.Options.asStarted = follow;
        preview.SizeForText({4, 4}, "", Face);
        preview.RenderText(text, values);
        preview.ComposeText(text, values, Face);
        // Red 65 of the glyph "A", blended by its alpha 255 at A 255:
        // 240 + ⌊(65 − 240) × 65025 / 65536⌋ = 66.
        EXPECT_EQ(qRed(BitmapPixel(preview.PreviewBitmap, 0, 0)), follow ? 240 : 66);
    }
}

TEST(SoftwarePreview, TheBackgroundChosenTakesThePlaceOfTheButtonFace)
{
    struct Case {
        const char *text;
        QRgb shown;
    };
    const Case cases[] = {
        {"standard", Face},
        {"black", qRgb(0, 0, 0)},
        {"#102030", qRgb(0x10, 0x20, 0x30)},
        {"#A0b0C0", qRgb(0xa0, 0xb0, 0xc0)},
    };
    for (const Case &c : cases) {
        const std::optional<PreviewBackground> background = ParseBackground(c.text);
        ASSERT_TRUE(background) << c.text;
        // Writing the parsed background back to text and parsing it again must give the same
        // value, so BackgroundText and ParseBackground have to change together.
        EXPECT_EQ(ParseBackground(BackgroundText(*background)), background) << c.text;
        PreviewOptions options;
        options.background = *background;
        // Pixel 7, 4 lies right of and below the button, so it shows the background unblended.
        EXPECT_EQ(BitmapPixel(ComposedPanel(PanelModel(TRawBitmap(), "false"), options), 7, 4),
                  c.shown)
            << c.text;
    }
    for (const char *refused :
         {"", "white", "#12345", "#1234567", "#12345g", "102030", "bmap:", "bmap: ", "checker"})
        EXPECT_FALSE(ParseBackground(refused)) << refused;
}

// A picture behind the object: the blend goes over its pixels as over the
// face. The button (red 254, alpha 254 on the empty object image) at 3, 2 by
// its alpha over the light square 153: 153 + ⌊101 × 64770 / 65536⌋ = 252 and
// 153 + ⌊−153 × 64770 / 65536⌋ = 1.
TEST(SoftwarePreview, ACheckerboardOrABmapLiesBehindTheObject)
{
    struct Case {
        const char *background;
        TRawBitmap bmap;
        int x, y;
        QRgb shown;
    };
    const TRawBitmap stripes = Picture(2, 1, [](int x, int) {
        return x ? Rgba(10, 20, 30, 0) : Rgba(200, 100, 50, 255); // alpha is not looked at
    });
    // The squares are 8 pixels wide: 7, 15 is in the first column and second row of squares, hence
    // dark. The 2 x 1 stripes repeat in both directions, so even x shows the first pixel and odd x
    // the second, in any row.
    const Case cases[] = {
        {"checkerboard", {}, 0, 0, CheckerLight},
        {"checkerboard", {}, 8, 0, CheckerDark},
        {"checkerboard", {}, 7, 15, CheckerDark},
        {"checkerboard", {}, 3, 2, qRgb(252, 1, 1)},
        {"bmap:stripes", stripes, 6, 4, qRgb(200, 100, 50)},
        {"bmap:stripes", stripes, 7, 0, qRgb(10, 20, 30)},
        {"bmap:stripes", {}, 7, 0, Face}, // a BMAP without pixels
    };
    for (const Case &c : cases) {
        PreviewOptions options;
        options.background = *ParseBackground(c.background);
        options.bmapPicture = c.bmap;
        SoftwarePreview preview;
        preview.Options = options;
        const EditorModel model = PanelModel(TRawBitmap(), "false");
        // 16 x 16 holds two squares each way, enough to see the pattern change along both axes.
        preview.SizeForPanel({16, 16}, Face);
        preview.RenderPanel(model);
        preview.ComposePanel(model, "", Face, qRgb(0, 0, 0));
        EXPECT_EQ(BitmapPixel(preview.PreviewBitmap, c.x, c.y), c.shown)
            << c.background << " at " << c.x << "," << c.y;
    }
}
