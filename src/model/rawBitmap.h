#pragma once
// A decoded picture as the renderers and the editor's model hold it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkora
{

// Pixels hold red, green, blue and alpha from their lowest byte up; alpha 0 is
// transparent, 255 opaque. Read as columns: raw[x][y] is the pixel in column
// x, row y, and raw.size() is the width. The pixels themselves are one
// row-major block that never changes once made, so copies (an element, an
// undo step, a cached font) share it instead of copying it, and every row is
// contiguous for the pixel loops. Empty means "no picture".
class TRawBitmap
{
  public:
    class Column
    {
      public:
        std::uint32_t operator[](std::size_t y) const { return first_[y * stride_]; }
        std::size_t size() const { return height_; }

      private:
        friend class TRawBitmap;
        Column(const std::uint32_t *first, std::size_t stride, std::size_t height)
            : first_(first), stride_(stride), height_(height)
        {
        }
        const std::uint32_t *first_;
        std::size_t stride_;
        std::size_t height_;
    };

    TRawBitmap() = default;
    // `rowMajorPixels` holds width * height pixels, row after row; anything
    // else (or a side of 0) gives an empty picture.
    TRawBitmap(int width, int height, std::vector<std::uint32_t> rowMajorPixels);
    // The same from a block of width * height pixels that the caller filled;
    // spares decoders the zero-filling of a vector they overwrite anyway.
    TRawBitmap(int width, int height, std::unique_ptr<std::uint32_t[]> rowMajorPixels);
    static TRawBitmap Filled(int width, int height, std::uint32_t pixel);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool empty() const { return width_ == 0; }
    std::size_t size() const { return std::size_t(width_); }

    Column operator[](std::size_t x) const { return Column(Data() + x, size(), std::size_t(height_)); }
    Column front() const { return (*this)[0]; }
    std::uint32_t Pixel(int x, int y) const { return Data()[std::size_t(y) * size() + std::size_t(x)]; }
    const std::uint32_t *Row(int y) const { return Data() + std::size_t(y) * size(); }
    const std::uint32_t *Data() const { return pixels_.get(); }

    void clear();
    bool SharesPixelsWith(const TRawBitmap &other) const
    {
        return pixels_ && pixels_ == other.pixels_;
    }
    friend bool operator==(const TRawBitmap &a, const TRawBitmap &b);

  private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::uint32_t> pixels_;
};

// Packs a pixel from its channels.
constexpr std::uint32_t RawPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

} // namespace velkora
