/*
 * Draws the visible part of a picture row by row and works out the grid lines, pan limits, scroll
 * bars and zoom keys that go with it. ScaleVisible first counts how many screen columns each
 * picture column covers, then uses those counts for every row it builds, and copies the row above
 * where the picture row repeats. It and GridLines take their positions from ViewTransform, so
 * blocks and lines fall on the same pixels. The functions keep no state between calls.
 */
#include "preview/zoomedPicture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velkora
{

namespace
{

// A BGR888 pixel as RGB32.
std::uint32_t Pixel(const uchar *in)
{
    return 0xff000000u | std::uint32_t(in[2]) << 16 | std::uint32_t(in[1]) << 8 | in[0];
}

// The same from one load, for a pixel that another follows in its row (the
// fourth byte is the next pixel's and is masked away).
std::uint32_t PixelFollowed(const uchar *in)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, in, 4);
        // On a little-endian machine the first byte lands lowest, which is the order Pixel builds;
        // setting the top byte to 0xff covers the stray fourth one.
        return v | 0xff000000u;
    } else {
        return Pixel(in);
    }
}

// `count` picture pixels from `in`, each `Run` screen pixels wide: the
// common case of a whole-number zoom, unrolled by the compiler.
template <int Run> void Widen(std::uint32_t *&out, const uchar *&in, int count)
{
    for (int k = 0; k < count; ++k, in += 3) {
        const std::uint32_t pixel = PixelFollowed(in);
        for (int j = 0; j < Run; ++j)
            out[j] = pixel;
        out += Run;
    }
}

// Takes a width per column, for zooms where widths differ. A width of 0 writes nothing but still
// steps `in` past the skipped column.
void WidenBy(std::uint32_t *&out, const uchar *&in, const int *runs, int count)
{
    for (int k = 0; k < count; ++k, in += 3) {
        const std::uint32_t pixel = PixelFollowed(in);
        for (int j = 0; j < runs[k]; ++j)
            out[j] = pixel;
        out += runs[k];
    }
}

} // namespace

QRect ScaleVisible(const QImage &picture, const ViewTransform &view, QImage &target)
{
    // On a missing image or another format the result is an empty rectangle and `target` is
    // untouched; the pointer steps below rely on 3 bytes per source pixel and 4 per target pixel.
    if (picture.isNull() || target.isNull() || picture.format() != QImage::Format_BGR888 ||
        target.format() != QImage::Format_RGB32)
        return {};
    const QRect shown = view.ToScreen(QRect(QPoint(0, 0), picture.size()));
    const QRect area = shown.intersected(target.rect());
    if (area.isEmpty())
        return {};
    const int width = area.width();
    // How many screen columns each picture column of the span covers (none
    // for those a zoom below 100 % skips).
    const int first =
        std::clamp(view.ToPicture(QPoint(area.left(), 0)).x(), 0, picture.width() - 1);
    const int last =
        std::clamp(view.ToPicture(QPoint(area.right(), 0)).x(), first, picture.width() - 1);
    const int span = last - first + 1;
    std::vector<int> runs(static_cast<std::size_t>(span), 0);
    for (int i = 0; i < width; ++i) {
        const int column = std::clamp(view.ToPicture(QPoint(area.left() + i, 0)).x(), first, last);
        // Each screen column is counted once, so the runs add up to `width` and a row never writes
        // past the area. At 200 % with offset 0 and 5 columns, the runs are 2, 2, 1.
        ++runs[std::size_t(column - first)];
    }
    // Between the two edge columns, which the view may cut, a whole-number
    // zoom gives every column the same width.
    const int inner = std::max(0, span - 2);
    // 0 means uneven widths and leads to WidenBy. At 150 % six columns give runs 2, 1, 2, 1, whose
    // inner 1 and 2 differ; at 50 % the inner runs start with a 0.
    int same = inner > 0 ? runs[1] : 0;
    for (int k = 1; k <= inner && same > 0; ++k)
        if (runs[std::size_t(k)] != same)
            same = 0;
    // No source row is -1, so the first row is always built and the copy below never reads above
    // the area.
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
        const auto edge = [&](int run) {
            // Pixel reads just three bytes; the last picture column has no following pixel in its
            // row for PixelFollowed to load.
            const std::uint32_t pixel = Pixel(in);
            in += 3;
            for (int j = 0; j < run; ++j)
                *out++ = pixel;
        };
        edge(runs.front());
        // With one column, front and back are the same run, and drawing it again would write past
        // the area.
        if (span == 1)
            continue;
        // The cases are the widths of the whole-number steps from 100 % to 1600 %; any other width
        // is drawn correctly by WidenBy, only without the fixed run length.
        switch (same) {
        case 1:
            Widen<1>(out, in, inner);
            break;
        case 2:
            Widen<2>(out, in, inner);
            break;
        case 3:
            Widen<3>(out, in, inner);
            break;
        case 4:
            Widen<4>(out, in, inner);
            break;
        case 6:
            Widen<6>(out, in, inner);
            break;
        case 8:
            Widen<8>(out, in, inner);
            break;
        case 12:
            Widen<12>(out, in, inner);
            break;
        case 16:
            Widen<16>(out, in, inner);
            break;
        default:
            WidenBy(out, in, runs.data() + 1, inner);
            break;
        }
        edge(runs.back());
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
    // One pixel beyond the last visible one is tried and the test below drops what falls outside.
    // At 800 % with offset 0 and extent 20, pixels 1 to 3 begin at 8, 16 and 24, and 8 and 16 are
    // kept.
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
        // The branch keeps the lower bound of the clamp below the upper. A picture 300 wide in a
        // view of 100 may sit from -200 to 0; one 60 wide, from 0 to 40.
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
    // If the step above added the vertical bar, the horizontal one was already set, so one pass
    // settles both. With area 100 x 100, bar 10 and a picture of 120 x 95, the horizontal bar
    // leaves 90 rows and brings in the vertical one.
    if (need.vertical && !need.horizontal)
        need.horizontal = shown.width() > area.width() - bar;
    return need;
}

ZoomKey ZoomKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers others =
        modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::ControlModifier);
    // Any further modifier, such as Alt, rules the key out, so those combinations stay free for
    // other uses.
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
