// The zoom and pan of a preview: screen pixels to picture pixels and back,
// zooming about the mouse, fitting, and picking elements through it.
#include "preview/hitRectangles.h"
#include "preview/viewTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velkora
{
namespace
{

ViewTransform At(int percent, QPoint offset)
{
    ViewTransform t;
    t.ZoomAbout(percent, QPoint(0, 0));
    t.SetOffset(offset);
    return t;
}

TEST(ViewTransform, MapsScreenPixelsToPicturePixelsAtEachZoom)
{
    const struct {
        int percent;
        QPoint offset;
        QPoint screen;
        QPoint picture;
    } cases[] = {
        {100, {0, 0}, {15, 26}, {15, 26}},      {100, {5, -5}, {4, -6}, {-1, -1}},
        {25, {0, 0}, {3, 6}, {12, 24}},         {25, {0, 0}, {-1, -1}, {-4, -4}},
        {300, {7, 3}, {7, 3}, {0, 0}},          {300, {7, 3}, {9, 5}, {0, 0}},
        {300, {7, 3}, {10, 6}, {1, 1}},         {300, {7, 3}, {6, 2}, {-1, -1}},
        {1600, {-100, 50}, {-100, 50}, {0, 0}}, {1600, {-100, 50}, {-85, 65}, {0, 0}},
        {1600, {-100, 50}, {-84, 66}, {1, 1}},  {1600, {-100, 50}, {140, 210}, {15, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.percent << "% at " << c.screen.x() << "," << c.screen.y());
        const ViewTransform t = At(c.percent, c.offset);
        EXPECT_EQ(t.ToPicture(c.screen), c.picture);
        // The first screen pixel of a picture pixel shows that pixel again,
        // once the zoom lets every picture pixel have one.
        if (c.percent >= 100) {
            EXPECT_EQ(t.ToPicture(t.ToScreen(c.picture)), c.picture);
        }
    }
    const ViewTransform t = At(300, {7, 3});
    EXPECT_EQ(t.ToScreen(QRect(1, 1, 2, 2)), QRect(10, 6, 6, 6));
    EXPECT_EQ(t.ToPictureRect(QRect(QPoint(6, 2), QPoint(12, 8))),
              QRect(QPoint(-1, -1), QPoint(1, 1)));
    EXPECT_EQ(At(25, {0, 0}).ScreenSize(QSize(1600, 1200)), QSize(400, 300));
    EXPECT_EQ(At(1600, {0, 0}).ScreenSize(QSize(3, 2)), QSize(48, 32));
}

TEST(ViewTransform, ZoomsAboutTheMouseWithinItsLimits)
{
    const QPoint anchor(203, 151);
    ViewTransform t;
    t.SetOffset(QPoint(-17, 9));
    const QPoint under = t.ToPicture(anchor);
    int steps = 0;
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 20; ++k) {
            const int before = t.Percent();
            round == 0 ? t.ZoomIn(anchor) : t.ZoomOut(anchor);
            if (t.Percent() == before)
                break;
            ++steps;
            SCOPED_TRACE(t.Percent());
            // Below 100 % one screen pixel shows several picture pixels; the
            // one named may be any of them.
            const int slack = t.Percent() >= 100 ? 0 : 100 / t.Percent();
            EXPECT_LE(std::abs(t.ToPicture(anchor).x() - under.x()), slack);
            EXPECT_LE(std::abs(t.ToPicture(anchor).y() - under.y()), slack);
        }
        EXPECT_EQ(t.Percent(), round == 0 ? ViewTransform::MaxPercent : ViewTransform::MinPercent);
    }
    EXPECT_GT(steps, 10);
    t.ZoomAbout(5000, anchor);
    EXPECT_EQ(t.Percent(), 1600);
    EXPECT_TRUE(t.ShowsPixelGrid());
    t.ZoomAbout(600, anchor);
    EXPECT_FALSE(t.ShowsPixelGrid());
    t.ZoomAbout(1, anchor);
    EXPECT_EQ(t.Percent(), 25);
}

TEST(ViewTransform, FitsAndShowsOneToOne)
{
    const struct {
        QSize picture;
        QSize viewport;
        int percent;
        QPoint offset;
    } cases[] = {
        {{1600, 1200}, {800, 600}, 50, {0, 0}},
        {{1600, 1200}, {700, 600}, 33, {86, 102}},
        {{100, 50}, {800, 600}, 100, {350, 275}},
        {{10000, 10000}, {100, 100}, 25, {-1200, -1200}},
    };
    for (const auto &c : cases) {
        ViewTransform t = At(800, {40, 40});
        t.Fit(c.picture, c.viewport);
        EXPECT_EQ(t.Percent(), c.percent);
        EXPECT_EQ(t.Offset(), c.offset);
    }
    ViewTransform t = At(300, {0, 0});
    t.OneToOne(QSize(200, 100));
    EXPECT_EQ(t.Percent(), 100);
    // The picture pixel that was in the viewport's middle stays there.
    EXPECT_EQ(t.ToPicture(QPoint(100, 50)), QPoint(33, 16));
}

// A panel at 10, 20 whose button at 4, 5 is 8 × 6: picking takes the screen
// pixel to the picture, then to the panel, at every zoom alike.
TEST(ViewTransform, PicksTheElementsUnderTheMouseAtEveryZoom)
{
    TPanelProperties panel;
    panel.pos_x = ScriptNumber(10);
    panel.pos_y = ScriptNumber(20);
    TPanelSubElement button;
    button.x = 4;
    button.y = 5;
    button.bmapon.pixels = TRawBitmap(8, 6, std::vector<std::uint32_t>(48, 0xFF0000FFu));
    const std::vector<TPanelSubElement> elements{button};
    // Strictly inside: picture columns 15..21 and rows 26..30 hit.
    const struct {
        int percent;
        QPoint offset;
        QPoint screen;
        int item;
    } cases[] = {
        {100, {0, 0}, {15, 26}, 1},        {100, {0, 0}, {14, 26}, 0},
        {100, {0, 0}, {21, 30}, 1},        {100, {0, 0}, {22, 30}, 0},
        {25, {0, 0}, {4, 7}, 1},           {25, {0, 0}, {3, 6}, 0},
        {25, {0, 0}, {5, 7}, 1},           {25, {0, 0}, {6, 7}, 0},
        {300, {7, 3}, {52, 81}, 1},        {300, {7, 3}, {51, 80}, 0},
        {300, {7, 3}, {72, 95}, 1},        {300, {7, 3}, {73, 96}, 0},
        {1600, {-100, 50}, {140, 466}, 1}, {1600, {-100, 50}, {139, 465}, 0},
        {1600, {-100, 50}, {251, 545}, 1}, {1600, {-100, 50}, {252, 546}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.percent << "% at " << c.screen.x() << "," << c.screen.y());
        const ViewTransform t = At(c.percent, c.offset);
        const QPoint picture = t.ToPicture(c.screen);
        const std::optional<QPoint> inPanel = PanelPoint(panel, picture.x(), picture.y());
        ASSERT_TRUE(inPanel);
        EXPECT_EQ(PickElement(elements, *inPanel), c.item);
    }
}

} // namespace
} // namespace velkora
