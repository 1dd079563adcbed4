#include "controls/paintBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace velkora
{

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    setObjectName("PaintBox1");
    setMouseTracking(true);
    // A click gives it the keys, so arrow keys can move the selected element.
    setFocusPolicy(Qt::ClickFocus);
}

void TPaintBox::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown && OnKeyDown(event->key(), event->modifiers()))
        return;
    QWidget::keyPressEvent(event);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

// The dashes are whole logical pixels, so at any whole pixel ratio they
// cover whole blocks of device pixels and stay sharp. The outline runs along
// the rectangle's edge pixels, clockwise from the top left; only what lies in
// `visible` is drawn, however far the rectangle reaches.
void DrawDashedOutline(QPainter &p, const QRect &r, const QRect &visible, const QColor &colour)
{
    constexpr std::int64_t Dash = 4, Period = 6;
    const std::int64_t w = std::int64_t(r.right()) - r.left();
    const std::int64_t h = std::int64_t(r.bottom()) - r.top();
    // One edge: `count` pixels from `from` in direction `step`, the pattern at
    // `along` at its first pixel.
    const auto edge = [&](QPoint from, QPoint step, std::int64_t count, std::int64_t along) {
        // The part of the edge inside `visible`.
        std::int64_t first = 0, last = count - 1;
        const auto keep = [&](std::int64_t start, int dir, int lo, int hi) {
            if (dir == 0) {
                if (start < lo || start > hi)
                    last = -1;
                return;
            }
            const std::int64_t a = (std::int64_t(lo) - start) * dir;
            const std::int64_t b = (std::int64_t(hi) - start) * dir;
            first = std::max(first, std::min(a, b));
            last = std::min(last, std::max(a, b));
        };
        keep(from.x(), step.x(), visible.left(), visible.right());
        keep(from.y(), step.y(), visible.top(), visible.bottom());
        for (std::int64_t i = first; i <= last; ++i) {
            if ((along + i) % Period >= Dash)
                continue;
            const QPoint at(int(from.x() + step.x() * i), int(from.y() + step.y() * i));
            p.fillRect(QRect(at, QSize(1, 1)), colour);
        }
    };
    edge(r.topLeft(), QPoint(1, 0), w, 0);
    edge(r.topRight(), QPoint(0, 1), h, w);
    edge(r.bottomRight(), QPoint(-1, 0), w, w + h);
    edge(r.bottomLeft(), QPoint(0, -1), h, 2 * w + h);
}

} // namespace velkora
