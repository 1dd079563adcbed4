#include "editor/windowPlacement.h"

#include <algorithm>

namespace velkora
{

QPoint FreePlace(QPoint wanted, const std::vector<QPoint> &taken, QSize size, const QRect &screen)
{
    auto isTaken = [&](QPoint p) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](QPoint t) { return (t - p).manhattanLength() < CascadeStep / 2; });
    };
    QPoint p = wanted;
    // Bounded: every editor kind has at most one window, a few more can only
    // come from other programs' windows at the same places.
    for (std::size_t tries = 0; tries <= taken.size() + 1; ++tries) {
        if (!isTaken(p))
            return p;
        p += QPoint(CascadeStep, CascadeStep);
        if (!screen.isEmpty() && (p.x() + size.width() > screen.right() + 1 ||
                                  p.y() + size.height() > screen.bottom() + 1))
            p = screen.topLeft() + QPoint(CascadeStep, CascadeStep) * int(tries % 4);
    }
    return p;
}

} // namespace velkora
