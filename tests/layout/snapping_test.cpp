// Where a dragged rectangle snaps, and the guides that show it.
#include "editor/snapping.h"

#include <gtest/gtest.h>

namespace velkora
{
namespace
{

TEST(Snapping, SnapsToTheNearestEdgeOrCentreWithinFourScreenPixels)
{
    const HitRect panel{0, 0, 100, 90};
    const std::vector<HitRect> others{{30, 40, 10, 10}, {80, 70, 5, 5}};
    const struct {
        const char *what;
        HitRect moving;
        // Zoom in per cent, which turns the four screen pixels into a reach in picture pixels: 8
        // at 50 %, so an edge 5 away snaps, and about 1.3 at 300 %, so one 2 away does not. The
        // 1600 % rows leave a quarter of a pixel, which lets nothing but an exact line compete
        // with the grid.
        int percent;
        int grid;
        std::int64_t dx, dy;
        // Each guide holds whether it is vertical, its position, and where it starts and ends.
        // {false, 40, 30, 70} is a horizontal line at y 40 from the element's left edge at 30 to
        // the moving rectangle's right edge at 70.
        std::vector<SnapGuide> guides;
    } cases[] = {
        {"left edge to the panel's", {2, 15, 10, 10}, 100, 0, -2, 0, {{true, 0, 0, 90}}},
        {"five pixels is too far at 100 %", {5, 15, 10, 10}, 100, 0, 0, 0, {}},
        {"but near enough at 50 %", {5, 15, 10, 10}, 50, 0, -5, 0, {{true, 0, 0, 90}}},
        {"and too far at 300 %", {2, 15, 10, 10}, 300, 0, 0, 0, {}},
        {"centre to the panel's centre before an edge further off",
         {43, 15, 10, 10},
         100,
         0,
         2,
         0,
         {{true, 50, 0, 90}}},
        {"bottom to an element's top, guide across both",
         {60, 27, 10, 10},
         100,
         0,
         0,
         3,
         {{false, 40, 30, 70}}},
        {"both axes, an edge and the panel's centre as near: the panel wins",
         {38, 49, 10, 10},
         100,
         0,
         2,
         1,
         {{true, 50, 0, 90}, {false, 50, 30, 50}}},
        {"both axes", {41, 49, 6, 6}, 100, 0, -1, 1, {{true, 40, 40, 56}, {false, 50, 30, 46}}},
        {"the grid where nothing is near", {23, 17, 6, 6}, 1600, 10, -3, 3, {}},
        {"the grid's half way rounds up", {25, 15, 6, 6}, 1600, 10, 5, 5, {}},
        {"an exact line still wins over the grid",
         {50, 17, 6, 6},
         1600,
         10,
         0,
         3,
         {{true, 50, 0, 90}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SnapSettings settings;
        settings.zoomPercent = c.percent;
        settings.grid = c.grid;
        const SnapResult r = Snap(c.moving, panel, others, settings);
        EXPECT_EQ(r.dx, c.dx);
        EXPECT_EQ(r.dy, c.dy);
        EXPECT_EQ(r.guides, c.guides);
    }
}

TEST(Snapping, DisabledMeansNoShiftAndNoGuide)
{
    SnapSettings settings;
    settings.enabled = false;
    // A grid of 10 would pull 2, 3 to 0, 0, so a zero shift shows that the flag overrules the grid
    // too.
    settings.grid = 10;
    const SnapResult r = Snap({2, 3, 10, 10}, {0, 0, 100, 80}, {}, settings);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dy, 0);
    EXPECT_TRUE(r.guides.empty());
}

} // namespace
} // namespace velkora
