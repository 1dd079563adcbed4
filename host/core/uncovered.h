#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace velkora::host
{

// The largest strip of `area` left of, right of, above or below everything of
// `covers` that reaches into it: `area` itself when nothing does, empty when
// no strip is left.
QRect UncoveredPart(const QRect &area, const std::vector<QRect> &covers);

// How far to scroll, in pixels (positive: the text moves left or up), so that
// a character box at `at` lies inside `free`, a little in from its top left
// when it has to move; (0, 0) when it already lies inside.
QPoint ScrollToShow(const QPoint &at, const QSize &box, const QRect &free);

} // namespace velkora::host
