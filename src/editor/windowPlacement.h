#pragma once
// Where an editor window opens when its remembered place is already taken by
// another editor: both must stay visible.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace velkora
{

// How far a window is moved down and to the right past one that stands at its place.
inline constexpr int CascadeStep = 32;

// `wanted` when no window of `taken` stands within half a step of it; else
// the first place a step further down and to the right that is free. A
// window that would leave `screen` that way starts again at the screen's
// top-left corner. `screen` empty: no screen limit.
QPoint FreePlace(QPoint wanted, const std::vector<QPoint> &taken, QSize size, const QRect &screen);

} // namespace velkora
