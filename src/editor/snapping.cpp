/*
 * Works out how far to shift a moving rectangle so that it lines up with the panel or another
 * rectangle, treating x and y separately. On each axis SnapAxis looks for the nearest line within
 * reach, and GridShift rounds the position to the grid only when none is found. Each line snap
 * also yields a guide, measured once both shifts are known.
 */
#include "editor/snapping.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace velkora
{

namespace
{

struct Span {
    std::int64_t begin = 0;
    std::int64_t length = 0;
    std::array<std::int64_t, 3> Lines() const
    {
        // Start, middle and end; the middle of an odd length rounds down, so begin 10 and length 5
        // give 10, 12 and 15.
        return {begin, begin + length / 2, begin + length};
    }
};

struct AxisSnap {
    std::int64_t shift = 0;
    std::int64_t line = 0;
    std::size_t target = 0;
};

std::optional<AxisSnap> SnapAxis(const Span &moving, const std::vector<Span> &targets,
                                 std::int64_t reach)
{
    std::optional<AxisSnap> best;
    for (std::size_t t = 0; t < targets.size(); ++t)
        for (std::int64_t line : targets[t].Lines())
            for (std::int64_t edge : moving.Lines()) {
                const std::int64_t shift = line - edge;
                if (std::llabs(shift) > reach)
                    continue;
                // Strictly less, so at equal distance the earlier target wins; Snap puts the panel
                // first.
                if (!best || std::llabs(shift) < std::llabs(best->shift))
                    best = AxisSnap{shift, line, t};
            }
    return best;
}

std::int64_t GridShift(std::int64_t at, int grid)
{
    const std::int64_t g = grid;
    // Adding g keeps the remainder non-negative: at -3 with grid 10 it is 7 and below is -10, then
    // 14 >= 10 gives a shift of 3, up to 0. A tie also goes up.
    std::int64_t below = at - ((at % g) + g) % g;
    return (at - below) * 2 >= g ? below + g - at : below - at;
}

} // namespace

SnapResult Snap(const HitRect &moving, const HitRect &panel, const std::vector<HitRect> &others,
                const SnapSettings &settings)
{
    SnapResult result;
    if (!settings.enabled)
        return result;
    // The reach shrinks as the zoom grows: a screen distance of 8 gives 4 at 200 percent and 16 at
    // 50.
    const std::int64_t reach = std::int64_t(std::max(0, settings.screenDistance)) * 100 /
                               std::max(1, settings.zoomPercent);
    std::vector<HitRect> all;
    all.reserve(others.size() + 1);
    all.push_back(panel);
    all.insert(all.end(), others.begin(), others.end());
    std::vector<Span> xs, ys;
    for (const HitRect &r : all) {
        xs.push_back({r.x, r.w});
        ys.push_back({r.y, r.h});
    }

    const auto guideAcross = [](const HitRect &a, const HitRect &b, bool vertical) {
        const std::int64_t from = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
        const std::int64_t to =
            vertical ? std::max(a.y + a.h, b.y + b.h) : std::max(a.x + a.w, b.x + b.w);
        return std::pair{from, to};
    };
    HitRect moved = moving;
    const std::optional<AxisSnap> sx = SnapAxis({moving.x, moving.w}, xs, reach);
    const std::optional<AxisSnap> sy = SnapAxis({moving.y, moving.h}, ys, reach);
    // An edge already on a line gives a shift of 0, which still counts as a snap and keeps the
    // grid out.
    if (sx)
        result.dx = sx->shift;
    else if (settings.grid > 0)
        result.dx = GridShift(moving.x, settings.grid);
    if (sy)
        result.dy = sy->shift;
    else if (settings.grid > 0)
        result.dy = GridShift(moving.y, settings.grid);
    moved.x += result.dx;
    moved.y += result.dy;
    if (sx) {
        const auto [from, to] = guideAcross(moved, all[sx->target], true);
        result.guides.push_back({true, sx->line, from, to});
    }
    if (sy) {
        const auto [from, to] = guideAcross(moved, all[sy->target], false);
        result.guides.push_back({false, sy->line, from, to});
    }
    return result;
}

} // namespace velkora
