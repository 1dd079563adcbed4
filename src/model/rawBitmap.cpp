/*
 * Builds and compares pictures whose pixel block is shared and read-only. The constructors set the
 * size only after their checks pass, so a refused input leaves the empty picture, and clear()
 * drops just this object's hold on the block.
 */
#include "model/rawBitmap.h"

#include <algorithm>

namespace velkora
{

TRawBitmap::TRawBitmap(int width, int height, std::vector<std::uint32_t> rowMajorPixels)
{
    if (width <= 0 || height <= 0 ||
        rowMajorPixels.size() != std::size_t(width) * std::size_t(height))
        return;
    auto block = std::make_shared<const std::vector<std::uint32_t>>(std::move(rowMajorPixels));
    width_ = width;
    height_ = height;
    // Points at the pixels but shares ownership of the whole vector, which lives until the last
    // copy goes.
    pixels_ = std::shared_ptr<const std::uint32_t>(block, block->data());
}

TRawBitmap::TRawBitmap(int width, int height, std::unique_ptr<std::uint32_t[]> rowMajorPixels)
{
    if (width <= 0 || height <= 0 || !rowMajorPixels)
        return;
    width_ = width;
    height_ = height;
    // The array deleter is needed because the pointer's element type is a single pixel.
    pixels_ = std::shared_ptr<const std::uint32_t>(rowMajorPixels.release(),
                                                   std::default_delete<std::uint32_t[]>());
}

TRawBitmap TRawBitmap::Filled(int width, int height, std::uint32_t pixel)
{
    // Checked before the multiplication, where a negative side would turn into a huge size.
    if (width <= 0 || height <= 0)
        return TRawBitmap();
    return TRawBitmap(width, height,
                      std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), pixel));
}

void TRawBitmap::clear()
{
    width_ = 0;
    height_ = 0;
    pixels_.reset();
}

bool operator==(const TRawBitmap &a, const TRawBitmap &b)
{
    if (a.width_ != b.width_ || a.height_ != b.height_)
        return false;
    if (a.pixels_ == b.pixels_ || a.empty())
        return true;
    const std::size_t count = std::size_t(a.width_) * std::size_t(a.height_);
    return std::equal(a.Data(), a.Data() + count, b.Data());
}

} // namespace velkora
