/*
 * Finds the largest rectangular strip of an area that a set of rectangles leaves open, and works
 * out how far to scroll to bring a character box into a given rectangle.
 */
#include "uncovered.h"

namespace velkora::host
{

QRect UncoveredPart(const QRect &area, const std::vector<QRect> &covers)
{
    // The covers merge into one bounding box, so a gap between two of them counts as covered.
    QRect covered;
    for (const QRect &c : covers)
        covered |= c & area;
    if (covered.isEmpty())
        return area;
    const QRect strips[] = {
        QRect(QPoint(area.left(), area.top()), QPoint(covered.left() - 1, area.bottom())),
        QRect(QPoint(covered.right() + 1, area.top()), QPoint(area.right(), area.bottom())),
        QRect(QPoint(area.left(), area.top()), QPoint(area.right(), covered.top() - 1)),
        QRect(QPoint(area.left(), covered.bottom() + 1), QPoint(area.right(), area.bottom())),
    };
    QRect best;
    for (const QRect &s : strips)
        if (!s.isEmpty() && (best.isEmpty() || qint64(s.width()) * s.height() >
                                                   qint64(best.width()) * best.height()))
            best = s;
    return best;
}

QPoint ScrollToShow(const QPoint &at, const QSize &box, const QRect &free)
{
    // QRect's right and bottom are inclusive, hence the + 1. With low 0, high 99, size 10 and
    // margin 10, a box at 120 gives 110 and lands at 10.
    const auto axis = [](int pos, int size, int low, int high, int margin) {
        if (pos >= low && pos + size <= high + 1)
            return 0;
        // A margin only where the strip has room for it.
        const int in = high - low + 1 >= size + 2 * margin ? margin : 0;
        return pos - (low + in);
    };
    return {axis(at.x(), box.width(), free.left(), free.right(), box.width()),
            axis(at.y(), box.height(), free.top(), free.bottom(), 2 * box.height())};
}

} // namespace velkora::host
