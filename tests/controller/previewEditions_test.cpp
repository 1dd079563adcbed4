// What the Text and View previews draw with, for objects read on each engine
// edition: a property the edition does not offer counts as not written.
#include "editor/editorController.h"
#include "editor/previewValues.h"
#include "editorOnHost.h"

#include <string>

namespace velkora
{
namespace
{

// The script holds a fully written and a sparse object of each kind, and Read() reads them again
// for each edition, so an empty or default value can only come from the edition or from a property
// left out. Picking depends on EngineEdition, which a test must therefore set before it calls
// Read().
class PreviewEditionsTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        // A failed ASSERT in a called function returns from that function alone; the wrapper makes
        // this one stop as well.
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        Write("main.wdl",
              "text full { pos_x = 3; pos_y = 4; size_y = 40; offset_y = 2; font = NULL;\r\n"
              "  red = 200; green = 100; blue = 50; alpha = 80;\r\n"
              "  flags = visible, center_x, narrow, transparent; }\r\n"
              "text bare { flags = condensed; }\r\n"
              "view cam { pos_x = 7; size_x = 320; clip_near = 20; clip_far = 9000; arc = 70;\r\n"
              "  aspect = 1.5; fog = 30; fog_start = 5; fog_end = 900; ambient = 10;\r\n"
              "  alpha = 40; flags = visible, transparent; }\r\n"
              "view plain { }\r\n");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
        CharCase = 0;
    }
    void TearDown() override
    {
        EditorOnHost::TearDown();
        // EngineEdition outlives the fixture, and the case tables end with 15, so it is put back
        // to 10 for the tests that follow.
        EngineEdition = 10;
    }
    // Sets the kind first, then starts a new object and picks the named one into it. The ASSERT
    // leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Read(ObjectKind kind, const char *name)
    {
        controller.Kind = kind;
        controller.NewObject();
        ASSERT_TRUE(controller.Pick(Channel(), name, false, false));
    }

    EditorController controller;
};

TEST_F(PreviewEditionsTest, TextValuesFollowWhatTheEditionOffers)
{
    // An empty string means the edition does not offer the property, while a default means it is
    // offered but not written. At edition 4 the bare text gets alpha "100" but red "", since
    // colours start at 7; from there its red is "0".
    const struct {
        int edition;
        const char *alpha, *red, *green, *blue;
        const char *bareAlpha, *bareRed;
    } cases[] = {
        {0, "", "", "", "", "", ""},
        {3, "", "", "", "", "", ""},
        {4, "80", "", "", "", "100", ""},
        {6, "80", "", "", "", "100", ""},
        {7, "80", "200", "100", "50", "100", "0"},
        {10, "80", "200", "100", "50", "100", "0"},
        {15, "80", "200", "100", "50", "100", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edition);
        EngineEdition = static_cast<uint8_t>(c.edition);
        ASSERT_NO_FATAL_FAILURE(Read(ObjectKind::Text, "full"));
        TextPreviewValues v = TextPreviewValuesOf(controller.State());
        EXPECT_EQ(v.visible, "true");
        EXPECT_EQ(v.font, "NULL");
        EXPECT_EQ(v.pos_x, "3");
        EXPECT_EQ(v.pos_y, "4");
        EXPECT_EQ(v.offset_y, "2");
        EXPECT_EQ(v.center_x, "true");
        EXPECT_EQ(v.narrow, "true");
        EXPECT_EQ(v.condensed, "false");
        EXPECT_EQ(v.transparent, "true");
        EXPECT_EQ(v.alpha, c.alpha);
        EXPECT_EQ(v.red, c.red);
        EXPECT_EQ(v.green, c.green);
        EXPECT_EQ(v.blue, c.blue);
        EXPECT_FALSE(controller.StartsHidden());
        // The width comes from the area, 90, but the height from the script's size_y, 40 and not
        // 300.
        controller.SizePreview(QSize(90, 300));
        EXPECT_EQ(controller.Preview.PreviewBitmap.size(), QSize(90, 40));

        ASSERT_NO_FATAL_FAILURE(Read(ObjectKind::Text, "bare"));
        v = TextPreviewValuesOf(controller.State());
        EXPECT_EQ(v.visible, "false");
        EXPECT_EQ(v.condensed, "true");
        EXPECT_EQ(v.transparent, "false");
        EXPECT_EQ(v.pos_x, "0");
        EXPECT_EQ(v.alpha, c.bareAlpha);
        EXPECT_EQ(v.red, c.bareRed);
        EXPECT_TRUE(controller.StartsHidden());
        // No size_y: the preview is as tall as its area.
        controller.SizePreview(QSize(90, 300));
        EXPECT_EQ(controller.Preview.PreviewBitmap.size(), QSize(90, 300));
    }
}

TEST_F(PreviewEditionsTest, ViewFrameValuesFollowWhatTheEditionOffers)
{
    // The columns do not simply grow with the edition: alpha counts at 6, is gone at 7 and returns
    // at 8, and transparent returns only at 10. Clip and fog range count from 7 on, so at 6 the
    // written clip_near of 20 gives way to the default 15.
    const struct {
        int edition;
        double clipNear, clipFar, fogStart;
        float fogEnd;
        double alpha;
        bool transparent;
    } cases[] = {
        {0, 15, 50000, 0, 0, 0, false},   {3, 15, 50000, 0, 0, 0, false},
        {6, 15, 50000, 0, 0, 40, true},   {7, 20, 9000, 5, 900, 0, false},
        {8, 20, 9000, 5, 900, 40, false}, {10, 20, 9000, 5, 900, 40, true},
        {15, 20, 9000, 5, 900, 40, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edition);
        EngineEdition = static_cast<uint8_t>(c.edition);
        ASSERT_NO_FATAL_FAILURE(Read(ObjectKind::View, "cam"));
        // With true the object's own visible flag decides; with false, as used for "plain" below,
        // the view counts as visible although it has no such flag.
        ViewParameters p = ViewParametersOf(controller.State(), true);
        EXPECT_EQ(p.ClipNear, c.clipNear);
        EXPECT_EQ(p.ClipFar, c.clipFar);
        EXPECT_EQ(p.FogStart, c.fogStart);
        EXPECT_EQ(p.FogEnd, c.fogEnd);
        EXPECT_EQ(p.Alpha, c.alpha);
        EXPECT_EQ(p.Transparent, c.transparent);
        EXPECT_EQ(p.Arc, 70);
        EXPECT_EQ(p.Aspect, 1.5);
        EXPECT_EQ(p.Fog, 30);
        EXPECT_EQ(p.Ambient, 10);
        EXPECT_EQ(p.PosX, 7);
        EXPECT_EQ(p.SizeX, 320);
        // The script gives cam a size_x but no size_y, so the height falls back to that of the
        // screen.
        EXPECT_EQ(p.SizeY, ViewScreenSize.height());
        EXPECT_TRUE(p.Visible);
        EXPECT_FALSE(controller.StartsHidden());

        ASSERT_NO_FATAL_FAILURE(Read(ObjectKind::View, "plain"));
        EXPECT_TRUE(controller.StartsHidden());
        EXPECT_FALSE(ViewParametersOf(controller.State(), true).Visible);
        p = ViewParametersOf(controller.State(), false);
        EXPECT_TRUE(p.Visible);
        EXPECT_EQ(p.ClipNear, 15);
        EXPECT_EQ(p.Aspect, 1);
        EXPECT_EQ(p.Arc, 60);
        EXPECT_EQ(p.Fog, 50);
        EXPECT_EQ(p.SizeX, ViewScreenSize.width());
    }
}

} // namespace
} // namespace velkora
