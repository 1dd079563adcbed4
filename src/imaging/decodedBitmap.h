#pragma once
// A device-independent bitmap in system memory: pixel rows of 1 to 32 bits, a
// 256-entry colour table, and per-format pixel access chosen at creation.
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace velkora
{

// No decoder allocates a picture of more pixels than this: 16384 x 16384, at most
// 1 GiB at 32 bits. Anything a header claims beyond it is refused, not allocated.
inline constexpr int64_t kMaxImagePixels = int64_t(16384) * 16384;

// A colour as palettes in files and callers give it.
struct TPaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

// A colour-table entry in the bitmap's own order.
struct TRgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

// The standard device-independent bitmap header, as the container keeps it.
struct TBitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

class TUniDIB
{
  public:
    enum class ColorUse { Rgb, Palette };

    // Bit count: the first of 1, 4, 8, 16, 24 not below the request, 32 above 24.
    // A width below 1 becomes 1, a height of 0 becomes 1; a negative height means
    // rows run top-down in memory. Throws std::length_error when the picture would
    // exceed kMaxImagePixels, std::bad_alloc when memory runs out.
    TUniDIB(int width, int height, int requestedBits, int layout16 = 0);
    TUniDIB(const TUniDIB &) = delete;
    TUniDIB &operator=(const TUniDIB &) = delete;

    // Whether a header of these sizes fits the limit (after the same width and
    // height adjustments the constructor makes).
    static bool FitsLimit(int64_t width, int64_t height, int requestedBits);
    static int BitCountFor(int requestedBits);

    int Width() const { return header_.width; }
    int Height() const { return header_.height; }
    int Rows() const { return rows_; }
    int BitCount() const { return header_.bitCount; }
    int Layout16() const { return layout16_; }
    int Stride() const { return stride_; }
    ColorUse Colors() const { return colorUse_; }
    int ColorCount() const { return colorCount_; }
    const TBitmapInfoHeader &Header() const { return header_; }
    const std::array<TRgbQuad, 256> &ColorTable() const { return colorTable_; }
    // Whether the format has pixel operations (a 16-bit layout outside 0..3 has none).
    bool HasPixelAccess() const { return put_ != nullptr; }

    // Memory row `y` (row 0 is the first in memory, the bottom row when the height
    // is positive).
    uint8_t *Row(int y) { return pixels_.get() + std::ptrdiff_t(y) * stride_; }
    const uint8_t *Row(int y) const { return pixels_.get() + std::ptrdiff_t(y) * stride_; }
    uint8_t *Pixels() { return pixels_.get(); }
    size_t ByteSize() const { return byteSize_; }

    // Pixel values: a colour index for palette formats; red, green and blue in
    // bits 16-23, 8-15 and 0-7 at the format's own precision for 16 and 24 bits;
    // the stored word for 32 bits. Accesses outside the pixel memory write nothing
    // and read 0. Throws std::logic_error for a format without pixel operations.
    void MoveTo(int x, int y);
    void SetPixel(int x, int y, uint32_t value);
    uint32_t GetPixel(int x, int y) const;
    void WriteNext(uint32_t value);
    uint32_t ReadNext();

    // Palette containers only: takes up to ColorCount() entries; entries beyond
    // the given ones keep their colours.
    void SetColorTable(std::span<const TPaletteEntry> entries);

    // The picture, top row first, as a 32-bit RGB image of Width() x Rows().
    QImage DrawTo() const;

    using PutFn = void (*)(uint8_t *mem, uint64_t bitPos, uint32_t value);
    using GetFn = uint32_t (*)(const uint8_t *mem, uint64_t bitPos);

  private:
    void RequireAccess() const;

    TBitmapInfoHeader header_;
    std::array<TRgbQuad, 256> colorTable_{};
    std::unique_ptr<uint8_t[]> pixels_;
    size_t byteSize_ = 0;
    int rows_ = 1;
    int stride_ = 0;
    int layout16_ = 0;
    ColorUse colorUse_ = ColorUse::Palette;
    int colorCount_ = 0;
    // The cursor as a bit offset into the pixel memory, so sequential access of
    // every format shares one bounds check.
    uint64_t cursorBit_ = 0;
    PutFn put_ = nullptr;
    GetFn get_ = nullptr;
};

} // namespace velkora
