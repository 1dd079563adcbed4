#include "preview/hitRectangles.h"

#include "imaging/fontMetrics.h"
#include "model/elementFields.h"
#include "platform/numberFormat.h"

#include <algorithm>
#include <climits>

namespace velkora
{

HitRect ElementHitRect(const TPanelSubElement &e)
{
    HitRect r{e.x, e.y, 0, 0};
    const TRawBitmap &bmap = e.bmap.pixels;
    switch (e.elementType) {
    case etButton:
        r.w = e.bmapon.pixels.Width();
        r.h = e.bmapon.pixels.Height();
        break;
    case etSlider:
    case etBar:
        r.w = e.vertical ? bmap.Width() : e.len();
        r.h = e.vertical ? e.len() : bmap.Height();
        break;
    case etWindow:
        r.w = bmap.Width();
        r.h = bmap.Height();
        break;
    case etDigits: {
        const QSize cell = FontCellSize(e.font);
        // Saturates rather than wraps for a len no screen could show.
        const std::int64_t whole = e.fixedLen() / FixedPointScale;
        const std::int64_t limit = INT64_MAX / 4 / std::max(1, std::abs(cell.width()));
        r.w = std::clamp(whole, -limit, limit) * cell.width();
        r.h = cell.height();
        break;
    }
    default:
        break;
    }
    return r;
}

std::optional<QPoint> PanelPoint(const TPanelProperties &panel, int x, int y)
{
    // Unlike the drawing, which puts such a panel at 0, a position that is no
    // number gives no point: a click picks and drags nothing, and no outline
    // is drawn.
    const std::optional<std::int32_t> &px = panel.pos_x.Number();
    const std::optional<std::int32_t> &py = panel.pos_y.Number();
    if (!px || !py)
        return std::nullopt;
    const auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return QPoint(clamp(0LL + x - *px), clamp(0LL + y - *py));
}

int PickElement(const std::vector<TPanelSubElement> &elements, QPoint p)
{
    int hit = 0;
    for (std::size_t k = 0; k < elements.size(); ++k)
        if (ElementHitRect(elements[k]).Hits(p.x(), p.y()))
            hit = int(k) + 1;
    return hit;
}

QPoint DraggedPosition(QPoint panelPoint, std::int64_t grabX, std::int64_t grabY)
{
    const auto clamp = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    };
    return QPoint(clamp(panelPoint.x() - grabX), clamp(panelPoint.y() - grabY));
}

} // namespace velkora
