/*
 * Works out new corners for a panel's elements from their hit rectangles and writes them back into
 * the element array. Aligning and distributing measure first and then shift the corners, so the
 * measurements must be complete before the first element moves. Sums are formed in 64 bits and cut
 * to 32 only when stored. Indices outside the array are skipped throughout, so a list that no
 * longer fits the array does no harm.
 */
#include "editor/elementLayout.h"

#include "model/elementFields.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace velkora
{

namespace
{

std::int32_t Clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

bool Valid(const std::vector<TPanelSubElement> &elements, int index)
{
    return index >= 0 && std::size_t(index) < elements.size();
}

} // namespace

std::vector<int> ElementsInRect(const std::vector<TPanelSubElement> &elements, const QRect &band)
{
    // A band dragged up or to the left has a negative size; normalizing it gives the comparisons
    // below a left that is not past the right.
    const QRect b = band.normalized();
    const std::int64_t left = b.x(), top = b.y();
    // These edges lie one past the last pixel: x 10 and width 5 give 15, where QRect::right()
    // would give 14.
    const std::int64_t right = left + b.width(), bottom = top + b.height();
    std::vector<int> found;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const HitRect r = ElementHitRect(elements[k]);
        // Rectangles that only touch do not meet: a band over x 0 to 10 misses an element at x 10.
        // One without a size has no area to overlap, so its corner is tested instead.
        const bool meets =
            (r.w <= 0 || r.h <= 0)
                ? (left <= r.x && r.x < right && top <= r.y && r.y < bottom)
                : (r.x < right && left < r.x + r.w && r.y < bottom && top < r.y + r.h);
        if (meets)
            found.push_back(int(k));
    }
    return found;
}

HitRect BoundsOf(const std::vector<TPanelSubElement> &elements, const std::vector<int> &indices)
{
    bool any = false;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (int i : indices) {
        if (!Valid(elements, i))
            continue;
        const HitRect r = ElementHitRect(elements[std::size_t(i)]);
        // A negative size counts as zero, so the far edge cannot fall before the near one.
        const std::int64_t w = std::max<std::int64_t>(r.w, 0), h = std::max<std::int64_t>(r.h, 0);
        if (!any) {
            left = r.x, top = r.y, right = r.x + w, bottom = r.y + h;
            any = true;
        } else {
            left = std::min(left, r.x), top = std::min(top, r.y);
            right = std::max(right, r.x + w), bottom = std::max(bottom, r.y + h);
        }
    }
    return any ? HitRect{left, top, right - left, bottom - top} : HitRect{};
}

void MoveElements(std::vector<TPanelSubElement> &elements, const std::vector<int> &indices,
                  std::int64_t dx, std::int64_t dy)
{
    for (int i : indices)
        if (Valid(elements, i)) {
            TPanelSubElement &e = elements[std::size_t(i)];
            e.x = Clamp32(e.x + dx);
            e.y = Clamp32(e.y + dy);
        }
}

void AlignElements(std::vector<TPanelSubElement> &elements, const std::vector<int> &indices,
                   Alignment alignment)
{
    // The box is measured once, before the loop moves anything; measured inside the loop, it would
    // change with each element already aligned.
    const HitRect box = BoundsOf(elements, indices);
    for (int i : indices) {
        if (!Valid(elements, i))
            continue;
        TPanelSubElement &e = elements[std::size_t(i)];
        const HitRect r = ElementHitRect(e);
        const std::int64_t w = std::max<std::int64_t>(r.w, 0), h = std::max<std::int64_t>(r.h, 0);
        switch (alignment) {
        case Alignment::Left:
            e.x = Clamp32(box.x);
            break;
        case Alignment::Right:
            // The element's far edge lands on the box's: with a box at 10 that is 100 wide, an
            // element 30 wide goes to 80.
            e.x = Clamp32(box.x + box.w - w);
            break;
        case Alignment::Top:
            e.y = Clamp32(box.y);
            break;
        case Alignment::Bottom:
            e.y = Clamp32(box.y + box.h - h);
            break;
        case Alignment::HorizontalCentres:
            // The spare width is halved and rounded down: a box at 10, 100 wide, puts an element
            // 30 wide at 10 + 35 = 45.
            e.x = Clamp32(box.x + (box.w - w) / 2);
            break;
        case Alignment::VerticalCentres:
            e.y = Clamp32(box.y + (box.h - h) / 2);
            break;
        }
    }
}

void DistributeElements(std::vector<TPanelSubElement> &elements, const std::vector<int> &indices,
                        bool horizontally)
{
    std::vector<int> order;
    // An index given twice must count once, or its length would be summed twice and it would take
    // two places in the row.
    for (int i : indices)
        if (Valid(elements, i) && std::find(order.begin(), order.end(), i) == order.end())
            order.push_back(i);
    if (order.size() < 3)
        return;
    struct Item {
        int index;
        std::int64_t begin;
        std::int64_t length;
    };
    std::vector<Item> items;
    for (int i : order) {
        const HitRect r = ElementHitRect(elements[std::size_t(i)]);
        items.push_back(
            {i, horizontally ? r.x : r.y, std::max<std::int64_t>(horizontally ? r.w : r.h, 0)});
    }
    // Elements that begin at the same place keep the order in which they were given.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.begin < b.begin; });
    const std::int64_t first = items.front().begin;
    // The row ends where the element that begins last ends, which keeps that element in place.
    const std::int64_t end = items.back().begin + items.back().length;
    std::int64_t lengths = 0;
    for (const Item &it : items)
        lengths += it.length;
    const std::int64_t gaps = std::int64_t(items.size()) - 1;
    // Begins 0, 20 and 51 with lengths of 10 leave 61 - 0 - 30 = 31 pixels for two gaps: gap 15,
    // extra 1. The gaps become 16 and 15, so the middle element moves to 26 and the last stays at
    // 51.
    const std::int64_t space = end - first - lengths;
    // Floor division, so a negative space (overlapping elements) spreads too.
    std::int64_t gap = space / gaps;
    std::int64_t extra = space % gaps;
    // C++ division rounds toward zero. A space of -3 over two gaps gives -1 with remainder -1,
    // which becomes gap -2 with extra 1, so the gaps are -1 and -2.
    if (extra < 0) {
        gap -= 1;
        extra += gaps;
    }
    std::int64_t at = first;
    // The last element is left out because the lengths and gaps before it add up to its present
    // begin; the first gets a shift of zero.
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
        TPanelSubElement &e = elements[std::size_t(items[k].index)];
        // Moving the element's corner moves its rectangle as much.
        const std::int64_t shift = at - items[k].begin;
        if (horizontally)
            e.x = Clamp32(e.x + shift);
        else
            e.y = Clamp32(e.y + shift);
        at += items[k].length + gap + (std::int64_t(k) < extra ? 1 : 0);
    }
}

std::vector<SharedField> SharedFields(const std::vector<TPanelSubElement> &elements,
                                      const std::vector<int> &indices)
{
    std::vector<const TPanelSubElement *> chosen;
    for (int i : indices)
        if (Valid(elements, i))
            chosen.push_back(&elements[std::size_t(i)]);
    std::vector<SharedField> shared;
    if (chosen.empty())
        return shared;
    // The first element's type sets the candidates and their order; the other elements can only
    // remove a field or mark it as differing.
    for (const ElementFieldRow &row : ElementFields(chosen.front()->elementType)) {
        SharedField field{row.name, FieldEntryText(*chosen.front(), row), false};
        bool everywhere = true;
        for (const TPanelSubElement *e : chosen) {
            // The row is looked up again for each element's own type, and the texts are compared
            // rather than the rows.
            const ElementFieldRow *own = FindElementField(e->elementType, row.name);
            if (!own) {
                everywhere = false;
                break;
            }
            if (FieldEntryText(*e, *own) != field.value)
                field.differs = true;
        }
        if (!everywhere)
            continue;
        if (field.differs)
            field.value.clear();
        shared.push_back(std::move(field));
    }
    return shared;
}

} // namespace velkora
