// Where the top bar's controls stand after the split moved, without a window.
#include "windows/editorGeometry.h"

#include <gtest/gtest.h>

namespace velkora
{
namespace
{

// The selector wants to stand at split + 84 and gives way left when that leaves it under its
// minimum width. The preview box stands 73 pixels before it, and the object chooser's area ends 84
// before it.
TEST(TopBarAfterSplit, TheElementSelectorKeepsRoomForItsNamesAsFarAsTheBarAllows)
{
    // Only split, right edge and elements vary.
    const auto input = [](int split, int selectorRight, bool elements) {
        TopBarInput in;
        in.split = split;
        in.selectorRight = selectorRight;
        in.selectorMinWidth = 156;
        in.hasElements = elements;
        in.selectorEarliest = 300;
        in.objectChooserLeft = 40;
        in.refreshWidth = 21;
        return in;
    };
    // First case: the selector stands at 220 + 84 = 304 and is 620 - 304 = 316 wide, and the
    // chooser gets 220 - 40 - 21 - 3 = 156. Third case: 620 - 156 = 464 replaces 564. Fourth: 420
    // - 156 = 264 is raised to 300, leaving a width of 120.
    const struct {
        const char *what;
        TopBarInput in;
        int previewLeft, selectorLeft, selectorWidth, objectChooserWidth, refreshLeft;
    } cases[] = {
        {"room enough: everything follows the split", input(220, 620, true), 231, 304, 316, 156,
         199},
        {"no elements: the selector is not moved aside", input(480, 620, false), 491, 564, 56, 416,
         459},
        {"too narrow: selector, preview box and object chooser give way left",
         input(480, 620, true), 391, 464, 156, 316, 359},
        {"no further left than the properties label allows", input(560, 420, true), 227, 300, 120,
         152, 195},
        {"a split at the far left leaves the object chooser no width", input(30, 620, false), 41,
         114, 506, 0, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TopBarPlaces p = TopBarAfterSplit(c.in);
        EXPECT_EQ(p.fogLeft, c.in.split + 84) << "the fog box always follows the split";
        EXPECT_EQ(p.previewLeft, c.previewLeft);
        EXPECT_EQ(p.selectorLeft, c.selectorLeft);
        EXPECT_EQ(p.selectorWidth, c.selectorWidth);
        EXPECT_EQ(p.objectChooserWidth, c.objectChooserWidth);
        EXPECT_EQ(p.refreshLeft, c.refreshLeft);
        EXPECT_EQ(p.selectorLeft + p.selectorWidth, c.in.selectorRight);
    }
}

} // namespace
} // namespace velkora
