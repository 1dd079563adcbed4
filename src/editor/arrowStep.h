#pragma once
// How far an arrow key moves what is selected: a pixel, with Shift ten.
#include <QPoint>
#include <Qt>

#include <optional>

namespace velkora
{

// None for a key that is no arrow.
std::optional<QPoint> ArrowStep(int key, Qt::KeyboardModifiers modifiers);

} // namespace velkora
