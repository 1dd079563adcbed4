#pragma once
// Laying out several of a panel's elements at once: which elements a
// rubber band takes, moving them together, aligning and distributing them by
// the rectangles picking sees, and the values they share. Plain functions on
// the element array, in panel pixels.
#include "model/editorModel.h"
#include "preview/hitRectangles.h"

#include <QRect>

#include <string>
#include <vector>

namespace velkora
{

// The elements whose rectangles meet `band` (an element without a picture
// meets it when its corner lies in it), in element order.
std::vector<int> ElementsInRect(const std::vector<TPanelSubElement> &elements, const QRect &band);

// The box around the rectangles of `indices`; empty for none.
HitRect BoundsOf(const std::vector<TPanelSubElement> &elements, const std::vector<int> &indices);

// Moves each of `indices` by dx, dy, held within 32 bits.
void MoveElements(std::vector<TPanelSubElement> &elements, const std::vector<int> &indices,
                  std::int64_t dx, std::int64_t dy);

enum class Alignment { Left, Right, Top, Bottom, HorizontalCentres, VerticalCentres };

// Lines the elements up on the box around them: its left edge, right edge
// and so on; centres on the box's centre line.
void AlignElements(std::vector<TPanelSubElement> &elements, const std::vector<int> &indices,
                   Alignment alignment);

// Spaces the elements evenly between the outermost two, which stay: the gaps
// between neighbouring rectangles are equal (the first gaps one pixel
// larger where the space does not divide). Fewer than three change nothing.
void DistributeElements(std::vector<TPanelSubElement> &elements, const std::vector<int> &indices,
                        bool horizontally);

// A field that every one of the elements has, as the value list names it,
// and its text when all hold the same (else empty, `differs` set).
struct SharedField {
    std::string name;
    std::string value;
    bool differs = false;
    bool operator==(const SharedField &) const = default;
};
// The fields of the first element's type that every other one has too, in
// the first one's order; the name is left out, being each element's own.
std::vector<SharedField> SharedFields(const std::vector<TPanelSubElement> &elements,
                                      const std::vector<int> &indices);

} // namespace velkora
