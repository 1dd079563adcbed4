// The element array laid out: the rubber band's pick, spacing that does not
// divide, overlapping elements, and what does not move.
#include "editor/elementLayout.h"

#include <gtest/gtest.h>

namespace velkora
{
namespace
{

TPanelSubElement Button(int x, int y, int w, int h)
{
    TPanelSubElement e;
    e.x = x;
    e.y = y;
    if (w > 0 && h > 0)
        e.bmapon.pixels =
            TRawBitmap(w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), ~0u));
    return e;
}

std::vector<int> Xs(const std::vector<TPanelSubElement> &elements)
{
    std::vector<int> xs;
    for (const TPanelSubElement &e : elements)
        xs.push_back(e.x);
    return xs;
}

TEST(ElementLayout, DistributesWhatDoesNotDivideAndWhatOverlaps)
{
    const struct {
        const char *what;
        std::vector<TPanelSubElement> elements;
        std::vector<int> indices;
        std::vector<int> xs;
    } cases[] = {
        // 60 wide, 40 of it elements: gaps of 20 / 3, the first two one larger.
        {"a remainder",
         {Button(0, 0, 10, 5), Button(11, 0, 10, 5), Button(30, 0, 10, 5), Button(50, 0, 10, 5)},
         {0, 1, 2, 3},
         {0, 17, 34, 50}},
        // 15 wide, 30 of elements: gaps of -15 / 2 rounded down, the first one larger.
        {"overlapping",
         {Button(0, 0, 10, 5), Button(2, 0, 10, 5), Button(5, 0, 10, 5)},
         {0, 1, 2},
         {0, 3, 5}},
        // Sorted by place, not by index; the one outside the selection stays.
        {"out of order",
         {Button(40, 0, 10, 5), Button(7, 0, 3, 5), Button(0, 0, 10, 5), Button(12, 0, 10, 5)},
         {3, 0, 2},
         {40, 7, 0, 20}},
        {"one index twice is one element",
         {Button(0, 0, 10, 5), Button(3, 0, 10, 5), Button(40, 0, 10, 5)},
         {0, 1, 1},
         {0, 3, 40}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        DistributeElements(c.elements, c.indices, true);
        EXPECT_EQ(Xs(c.elements), c.xs);
    }
}

TEST(ElementLayout, TheRubberBandTakesWhatItMeets)
{
    // An element without a picture is met by its corner.
    const std::vector<TPanelSubElement> elements{Button(10, 10, 10, 10), Button(40, 40, 0, 0),
                                                 Button(-5, -5, 8, 8)};
    const struct {
        QRect band;
        std::vector<int> met;
    } cases[] = {
        {QRect(19, 19, 1, 1), {0}},  {QRect(20, 20, 30, 30), {1}},   {QRect(0, 0, 10, 10), {2}},
        {QRect(41, 41, 10, 10), {}}, {QRect(30, 30, -20, -20), {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.band.x() << "," << c.band.y());
        EXPECT_EQ(ElementsInRect(elements, c.band), c.met);
    }
    EXPECT_EQ(BoundsOf(elements, {0, 2}).x, -5);
    EXPECT_EQ(BoundsOf(elements, {0, 2}).w, 25);
    EXPECT_EQ(BoundsOf(elements, {7}).w, 0);
}

} // namespace
} // namespace velkora
