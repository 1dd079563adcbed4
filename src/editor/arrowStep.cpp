/*
 * Picks the axis and sign from the key and the length from the modifiers, y growing downwards, so
 * Shift with Up gives (0, -10).
 */
#include "editor/arrowStep.h"

namespace velkora
{

std::optional<QPoint> ArrowStep(int key, Qt::KeyboardModifiers modifiers)
{
    const int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Left:
        return QPoint(-step, 0);
    case Qt::Key_Right:
        return QPoint(step, 0);
    case Qt::Key_Up:
        return QPoint(0, -step);
    case Qt::Key_Down:
        return QPoint(0, step);
    default:
        return std::nullopt;
    }
}

} // namespace velkora
