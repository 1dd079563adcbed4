// The arrow keys' steps, as the preview and the Screen view move elements by them.
#include "editor/arrowStep.h"

#include <gtest/gtest.h>

namespace velkora
{
namespace
{

// Checks a table of keys and modifiers against the step ArrowStep() gives: one pixel, or ten with
// Shift, with y growing downwards. Ctrl changes nothing, alone or with Shift, and a key that is
// not an arrow gives no step rather than a zero one.
TEST(ArrowStep, APixelEachWayAndTenWithShift)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<QPoint> step;
    } cases[] = {
        {Qt::Key_Left, {}, QPoint(-1, 0)},
        {Qt::Key_Right, {}, QPoint(1, 0)},
        {Qt::Key_Up, {}, QPoint(0, -1)},
        {Qt::Key_Down, {}, QPoint(0, 1)},
        {Qt::Key_Left, Qt::ShiftModifier, QPoint(-10, 0)},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, QPoint(0, 10)},
        {Qt::Key_Up, Qt::ControlModifier, QPoint(0, -1)},
        {Qt::Key_PageUp, {}, std::nullopt},
        {Qt::Key_A, Qt::ShiftModifier, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << int(c.modifiers));
        EXPECT_EQ(ArrowStep(c.key, c.modifiers), c.step);
    }
}

} // namespace
} // namespace velkora
