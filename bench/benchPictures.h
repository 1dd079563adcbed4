#pragma once
// The element pictures the preview benchmarks draw.
#include "model/rawBitmap.h"

#include <cstdint>
#include <vector>

namespace bench
{

// Gradients and, as decoded pictures have, black see-through parts (alpha 0)
// beside opaque ones. With only these two alphas the pixels mean the same to
// a compositor that premultiplies.
inline velkora::TRawBitmap GradientPicture(int w, int h, int seed)
{
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = ((x / 37 + y / 23 + seed) % 7) == 0;
            pixels[std::size_t(y) * w + x] =
                hole ? 0u
                     : (std::uint32_t((x + seed) & 255) | std::uint32_t((y * 3) & 255) << 8 |
                        std::uint32_t((x ^ y) & 255) << 16 | 0xff000000u);
        }
    return velkora::TRawBitmap(w, h, std::move(pixels));
}

} // namespace bench
