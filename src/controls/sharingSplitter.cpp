/*
 * Rescales both panes of a two-pane splitter after a width change, replacing the sizes QSplitter
 * chose.
 */
#include "controls/sharingSplitter.h"

#include <QResizeEvent>

#include <algorithm>
#include <cstdint>

namespace velkora
{

int SharedFirstWidth(int first, int second, int total)
{
    if (first <= 0 || second <= 0 || total <= 0)
        return std::max(first, 0);
    // Rounded to nearest, in 64 bits against overflow: 200 and 300 sharing 601 give 240.
    return int((std::int64_t(first) * total * 2 + (first + second)) /
               (2 * std::int64_t(first + second)));
}

void SharingSplitter::resizeEvent(QResizeEvent *event)
{
    // Read before the base class redistributes the width.
    const QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    const int grown = event->size().width() - event->oldSize().width();
    if (before.size() != 2 || !event->oldSize().isValid() || grown == 0)
        return;
    const int total = before[0] + before[1] + grown;
    const int first = SharedFirstWidth(before[0], before[1], total);
    setSizes({first, total - first});
}

} // namespace velkora
