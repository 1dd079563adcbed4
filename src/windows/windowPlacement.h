#pragma once
// Where an editor window opens when its remembered place is already taken by
// another editor: both must stay visible.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>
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

// The frame of an editor opened for the first time: beside `scriptArea` (the
// host's scripts, on the screen), right of it or else left of it, where
// `screen` holds the whole frame there; else at the screen's edge on the side
// with more room, covering as little of the scripts as it can. Its top is
// the script area's, kept on the screen. Without a script area: `design`.
QPoint FirstPlace(const QRect &scriptArea, QSize frame, QPoint design, const QRect &screen);

// "left,top,width,height" as the host gives its script area; empty when the
// text is not four numbers with a positive size.
QRect ParseScreenRect(const std::string &text);

} // namespace velkora
