#include "preview/zoomedPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velkora
{

QRect ScaleVisible(const QImage &picture, const ViewTransform &view, QImage &target)
{
    if (picture.isNull() || target.isNull() || picture.format() != QImage::Format_BGR888 ||
        target.format() != QImage::Format_RGB32)
        return {};
    const QRect shown = view.ToScreen(QRect(QPoint(0, 0), picture.size()));
    const QRect area = shown.intersected(target.rect());
    if (area.isEmpty())
        return {};
    const int width = area.width();
    // Each screen column's picture column, then the span of them one row needs.
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        columns[std::size_t(i)] =
            std::clamp(view.ToPicture(QPoint(area.left() + i, 0)).x(), 0, picture.width() - 1);
    const int first = columns.front();
    const int last = columns.back();
    std::vector<std::uint32_t> row(std::size_t(last - first + 1));
    int previous = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *out = reinterpret_cast<std::uint32_t *>(target.scanLine(y)) + area.left();
        const int source = std::clamp(view.ToPicture(QPoint(0, y)).y(), 0, picture.height() - 1);
        if (source == previous) {
            // Zoomed in, a picture row covers several screen rows alike.
            std::memcpy(out,
                        reinterpret_cast<const std::uint32_t *>(target.constScanLine(y - 1)) +
                            area.left(),
                        std::size_t(width) * 4);
            continue;
        }
        previous = source;
        const uchar *in = picture.constScanLine(source) + std::size_t(first) * 3;
        for (std::size_t k = 0; k < row.size(); ++k, in += 3)
            row[k] = 0xff000000u | std::uint32_t(in[2]) << 16 | std::uint32_t(in[1]) << 8 | in[0];
        const std::uint32_t *from = row.data() - first;
        for (int i = 0; i < width; ++i)
            out[i] = from[columns[std::size_t(i)]];
    }
    return area;
}

std::vector<int> GridLines(const ViewTransform &view, int count, int extent, bool vertical)
{
    const auto along = [&](int p) {
        const QPoint s = view.ToScreen(vertical ? QPoint(p, 0) : QPoint(0, p));
        return vertical ? s.x() : s.y();
    };
    const auto picture = [&](int s) {
        const QPoint p = view.ToPicture(vertical ? QPoint(s, 0) : QPoint(0, s));
        return vertical ? p.x() : p.y();
    };
    std::vector<int> lines;
    if (count <= 1 || extent <= 0)
        return lines;
    const int from = std::max(1, picture(0));
    const int to = std::min(count - 1, picture(extent - 1) + 1);
    for (int p = from; p <= to; ++p)
        if (const int s = along(p); s >= 0 && s < extent)
            lines.push_back(s);
    return lines;
}

QPoint HeldOffset(QPoint offset, QSize shown, QSize view)
{
    const auto one = [](int at, int shown, int view) {
        const int room = view - shown;
        return room < 0 ? std::clamp(at, room, 0) : std::clamp(at, 0, room);
    };
    return QPoint(one(offset.x(), shown.width(), view.width()),
                  one(offset.y(), shown.height(), view.height()));
}

ScrollBarsNeed ScrollBarsNeeded(QSize shown, QSize area, int bar)
{
    ScrollBarsNeed need{shown.width() > area.width(), shown.height() > area.height()};
    // A bar takes room from the other direction, which may need its bar then.
    if (need.horizontal && !need.vertical)
        need.vertical = shown.height() > area.height() - bar;
    if (need.vertical && !need.horizontal)
        need.horizontal = shown.width() > area.width() - bar;
    return need;
}

ZoomKey ZoomKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers others =
        modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::ControlModifier);
    if (!(modifiers & Qt::ControlModifier) || others)
        return ZoomKey::None;
    switch (key) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return ZoomKey::In;
    case Qt::Key_Minus:
        return ZoomKey::Out;
    case Qt::Key_0:
        return ZoomKey::Fit;
    case Qt::Key_1:
        return ZoomKey::OneToOne;
    default:
        return ZoomKey::None;
    }
}

} // namespace velkora
