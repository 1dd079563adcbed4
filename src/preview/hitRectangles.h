#pragma once
// Which element of a panel a press in the preview lands on, and where a drag
// puts it. One preview pixel is one panel pixel; the panel's top left corner
// is at its pos_x, pos_y.
#include "model/editorModel.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

namespace velkora
{

// An element's rectangle as picking sees it; 64 bits, since digits multiply
// their len by the font's cell width.
struct HitRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;

    // Strictly inside: the first column and row do not count, the last ones
    // inside the rectangle do.
    bool Hits(std::int64_t px, std::int64_t py) const
    {
        return x < px && px < x + w && y < py && py < y + h;
    }
};

// By type: a button's bmapon, a slider's or bar's len along its direction and
// its bitmap across it, a window's bitmap, digits their len's whole part in
// font cells. Missing pictures measure 0.
HitRect ElementHitRect(const TPanelSubElement &element);

// The panel coordinates of a paint-box position; none while pos_x or pos_y
// is not an integer.
std::optional<QPoint> PanelPoint(const TPanelProperties &panel, int x, int y);

// The element selector's item of what is under the panel point: 0 for the
// panel, k + 1 for element k. Later elements lie over earlier ones and win.
int PickElement(const std::vector<TPanelSubElement> &elements, QPoint panelPoint);

// Where a drag puts an element: the mouse's panel point less the offset at
// which it was grabbed (the panel point less the element's corner at the
// press), held within 32 bits.
QPoint DraggedPosition(QPoint panelPoint, std::int64_t grabX, std::int64_t grabY);

} // namespace velkora
