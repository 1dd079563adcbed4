#pragma once
// What a zoomed preview shows of its picture: the visible part scaled by
// nearest neighbour (each picture pixel a sharp block), the lines of the
// pixel grid, where the picture may be panned to and which scroll bars it
// needs. Plain functions over a ViewTransform; nothing here knows a widget.
#include "preview/viewTransform.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace velkora
{

// Scales the part of `picture` (BGR888) that `view` shows into `target`
// (RGB32, the view's size) and returns the rectangle of `target` it wrote;
// the rest of `target` is left as it was. Only the pixels on the screen are
// touched, whatever the zoom.
QRect ScaleVisible(const QImage &picture, const ViewTransform &view, QImage &target);

// The screen columns (or rows) where a picture pixel begins within `extent`
// screen pixels, for a grid between the pixels of a picture `count` pixels
// long; `vertical` chooses columns. The picture's outer edges are left out.
std::vector<int> GridLines(const ViewTransform &view, int count, int extent, bool vertical);

// The offset held so that a picture shown `shown` large covers as much of a
// view `view` large as it can: one larger than the view never leaves a gap
// at either side, one smaller stays wholly inside.
QPoint HeldOffset(QPoint offset, QSize shown, QSize view);

// Which scroll bars an area of `area` needs for a picture shown `shown`
// large, when each bar takes `bar` pixels from the other direction.
struct ScrollBarsNeed {
    bool horizontal = false;
    bool vertical = false;
    bool operator==(const ScrollBarsNeed &) const = default;
};
ScrollBarsNeed ScrollBarsNeeded(QSize shown, QSize area, int bar);

// The zoom a key means in the preview: Ctrl with "=" or "+", "-", "0" (fit)
// or "1" (1:1); Shift and the keypad do not matter.
enum class ZoomKey { None, In, Out, Fit, OneToOne };
ZoomKey ZoomKeyOf(int key, Qt::KeyboardModifiers modifiers);

} // namespace velkora
