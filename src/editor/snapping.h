#pragma once
// Where a dragged element (or group) snaps to: the panel's edges and centre
// and the edges and centres of the other elements, within a few screen
// pixels at the preview's zoom, else an optional grid. Every rectangle is in
// the panel's own pixels.
#include "preview/hitRectangles.h"

#include <cstdint>
#include <vector>

namespace velkora
{

struct SnapSettings {
    bool enabled = true;
    // How near, in screen pixels, an edge or centre must come to snap.
    int screenDistance = 4;
    // The preview's zoom in percent: the distance in panel pixels shrinks as
    // it grows.
    int zoomPercent = 100;
    // A grid the top left corner snaps to where nothing nearer does; 0 none.
    int grid = 0;
};

// A line a snap shows: vertical at x = `at` (or horizontal at y = `at`),
// reaching over both rectangles it lines up.
struct SnapGuide {
    bool vertical = true;
    std::int64_t at = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool operator==(const SnapGuide &) const = default;
};

struct SnapResult {
    // What to add to the proposed position.
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::vector<SnapGuide> guides;
};

// `moving` is where the drag would put the dragged rectangle (the box around
// a group), `panel` the panel bitmap's rectangle, `others` the elements not
// dragged. On each axis the nearest of the moving left, centre and right (top,
// centre, bottom) to any target's edge or centre wins; a tie goes to the
// panel, then to the earlier element.
SnapResult Snap(const HitRect &moving, const HitRect &panel, const std::vector<HitRect> &others,
                const SnapSettings &settings);

} // namespace velkora
