/*
 * Keeps a picture in memory as a DIB does: packed pixels in rows padded to 4 bytes, at 1 to 32
 * bits each. The constructor rounds the requested depth up, allocates zeroed memory and picks one
 * put and one get function, through which SetPixel, GetPixel, WriteNext and ReadNext reach pixels
 * by bit position. WriteNext and ReadNext share the cursor that MoveTo sets. DrawTo goes past
 * those functions and converts whole rows to a top-down QImage, looking indexed pixels up in the
 * colour table.
 */
#include "imaging/decodedBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace velkora
{
namespace
{

// The leftmost pixel is a byte's highest bit: bit position 10 is byte 1, shift 5. The other seven
// pixels of the byte are kept.
void Put1(uint8_t *mem, uint64_t bitPos, uint32_t v)
{
    uint8_t &b = mem[bitPos >> 3];
    const int shift = 7 - int(bitPos & 7);
    b = uint8_t((b & ~(1u << shift)) | ((v & 1u) << shift));
}
uint32_t Get1(const uint8_t *mem, uint64_t bitPos)
{
    return (mem[bitPos >> 3] >> (7 - int(bitPos & 7))) & 1u;
}

// Even pixels take the high nibble.
void Put4(uint8_t *mem, uint64_t bitPos, uint32_t v)
{
    uint8_t &b = mem[bitPos >> 3];
    if ((bitPos & 4) == 0)
        b = uint8_t((b & 0x0F) | ((v & 0x0F) << 4));
    else
        b = uint8_t((b & 0xF0) | (v & 0x0F));
}
uint32_t Get4(const uint8_t *mem, uint64_t bitPos)
{
    const uint8_t b = mem[bitPos >> 3];
    return (bitPos & 4) == 0 ? uint32_t(b >> 4) : uint32_t(b & 0x0F);
}

void Put8(uint8_t *mem, uint64_t bitPos, uint32_t v)
{
    mem[bitPos >> 3] = uint8_t(v);
}
uint32_t Get8(const uint8_t *mem, uint64_t bitPos)
{
    return mem[bitPos >> 3];
}

// Stored byte by byte, so the memory is little-endian on any processor.
void StoreWord16(uint8_t *p, uint32_t w)
{
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}
uint32_t LoadWord16(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

// Layout 0 is 5-5-5 with bit 15 unused; layouts 1, 2, 3 give red, green or blue a
// sixth bit, its lowest, kept in bit 15 so the word still displays as 5-5-5.
template <int Layout> void Put16(uint8_t *mem, uint64_t bitPos, uint32_t v)
{
    // Channels arrive as 5-bit values, or 6-bit for the layout's wide channel; higher bits are cut
    // off. In layout 2, green 45 is stored as 22 with bit 15 set, and Get16 rebuilds 22 * 2 + 1 =
    // 45.
    uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    uint32_t low = 0;
    if constexpr (Layout == 1) {
        low = r & 1;
        r >>= 1;
    } else if constexpr (Layout == 2) {
        low = g & 1;
        g >>= 1;
    } else if constexpr (Layout == 3) {
        low = b & 1;
        b >>= 1;
    }
    StoreWord16(mem + (bitPos >> 3),
                ((r & 31) << 10) | ((g & 31) << 5) | (b & 31) | (Layout == 0 ? 0 : low << 15));
}
template <int Layout> uint32_t Get16(const uint8_t *mem, uint64_t bitPos)
{
    const uint32_t w = LoadWord16(mem + (bitPos >> 3));
    uint32_t r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
    const uint32_t low = (w >> 15) & 1;
    if constexpr (Layout == 1)
        r = (r << 1) | low;
    else if constexpr (Layout == 2)
        g = (g << 1) | low;
    else if constexpr (Layout == 3)
        b = (b << 1) | low;
    // The channels come back at their stored 5 or 6 bits, not scaled to 0 to 255, so the value can
    // be passed to Put16 unchanged.
    return (r << 16) | (g << 8) | b;
}

void Put24(uint8_t *mem, uint64_t bitPos, uint32_t v)
{
    uint8_t *p = mem + (bitPos >> 3);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}
uint32_t Get24(const uint8_t *mem, uint64_t bitPos)
{
    const uint8_t *p = mem + (bitPos >> 3);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

void Put32(uint8_t *mem, uint64_t bitPos, uint32_t v)
{
    // memcpy needs no alignment. The word is in the machine's own byte order, the same way Get32
    // reads it.
    std::memcpy(mem + (bitPos >> 3), &v, 4);
}
uint32_t Get32(const uint8_t *mem, uint64_t bitPos)
{
    uint32_t v;
    std::memcpy(&v, mem + (bitPos >> 3), 4);
    return v;
}

int AdjustedWidth(int64_t width)
{
    return width < 1 ? 1 : int(width);
}
// A negative height marks top-down rows, so its magnitude is the row count; taking it as int64_t
// lets even the lowest int be negated.
int64_t AdjustedRows(int64_t height)
{
    return height == 0 ? 1 : (height < 0 ? -height : height);
}
int64_t StrideFor(int bitCount, int64_t width)
{
    // Rounds up to whole 32-bit words: 33 pixels of 1 bit give (33 + 31) / 32 = 2 words, so 8
    // bytes.
    return ((bitCount * width + 31) / 32) * 4;
}

// Repeats the top bits at the bottom so the full range is reached: 31 becomes 255 and 16 becomes
// 132, where a plain shift would stop at 248.
uint32_t Expand5(uint32_t c)
{
    return (c << 3) | (c >> 2);
}

} // namespace

int TUniDIB::BitCountFor(int requestedBits)
{
    // Takes the smallest depth that holds the request: 3 becomes 4 and 15 becomes 16; above 24 it
    // is 32.
    for (int b : {1, 4, 8, 16, 24})
        if (requestedBits <= b)
            return b;
    return 32;
}

bool TUniDIB::FitsLimit(int64_t width, int64_t height, int requestedBits)
{
    const int64_t w = width < 1 ? 1 : width;
    const int64_t rows = AdjustedRows(height);
    // Each side is tested before the product, so that multiplying them cannot overflow.
    if (w > kMaxImagePixels || rows > kMaxImagePixels || w * rows > kMaxImagePixels)
        return false;
    // w x rows is at most 2^28 here, so the byte count cannot overflow.
    return StrideFor(BitCountFor(requestedBits), w) * rows <= kMaxImagePixels * 4;
}

TUniDIB::TUniDIB(int width, int height, int requestedBits, int layout16) : layout16_(layout16)
{
    // Before any narrowing: the casts to int below and the allocation depend on the sizes being
    // within the limit.
    if (!FitsLimit(width, height, requestedBits))
        throw std::length_error("picture larger than 16384 x 16384 pixels");
    const int bits = BitCountFor(requestedBits);
    header_.width = AdjustedWidth(width);
    header_.height = height == 0 ? 1 : height;
    header_.bitCount = uint16_t(bits);
    rows_ = int(AdjustedRows(height));
    stride_ = int(StrideFor(bits, header_.width));
    byteSize_ = size_t(int64_t(stride_) * rows_);
    // The trailing parentheses zero the memory, so pixels not yet written read as 0.
    pixels_.reset(new uint8_t[byteSize_]());

    if (requestedBits <= 8) {
        colorUse_ = ColorUse::Palette;
        // The palette follows the rounded depth: a request for 3 bits is stored at 4 and has 16
        // colours.
        colorCount_ = 1 << bits;
    } else {
        colorUse_ = ColorUse::Rgb;
        colorCount_ = 0;
    }

    switch (bits) {
    case 1:
        put_ = Put1, get_ = Get1;
        break;
    case 4:
        put_ = Put4, get_ = Get4;
        break;
    case 8:
        put_ = Put8, get_ = Get8;
        break;
    case 16:
        switch (layout16) {
        case 0:
            put_ = Put16<0>, get_ = Get16<0>;
            break;
        case 1:
            put_ = Put16<1>, get_ = Get16<1>;
            break;
        case 2:
            put_ = Put16<2>, get_ = Get16<2>;
            break;
        case 3:
            put_ = Put16<3>, get_ = Get16<3>;
            break;
        default:
            break;
        }
        break;
    case 24:
        put_ = Put24, get_ = Get24;
        break;
    default:
        put_ = Put32, get_ = Get32;
        break;
    }
}

void TUniDIB::RequireAccess() const
{
    // The constructor assigns no put or get function for a 16-bit layout outside 0 to 3, so pixel
    // access throws here instead of calling through an empty pointer. DrawTo uses neither pointer.
    if (!put_)
        throw std::logic_error("16-bit layout without pixel operations");
}

void TUniDIB::MoveTo(int x, int y)
{
    // With 24 bits and a stride of 16, (2, 1) is bit 128 + 48 = 176, or byte 22. x is not held to
    // the row, so a larger one runs on into the next.
    const int64_t pos = (int64_t(y) * stride_) * 8 + int64_t(x) * header_.bitCount;
    // A position before the pixel memory is parked past its end, where nothing
    // is written or read.
    cursorBit_ = pos < 0 ? uint64_t(byteSize_) * 8 : uint64_t(pos);
}

// y counts rows in memory, not on screen: with a positive height, row 0 is the bottom one. Points
// outside the picture are ignored.
void TUniDIB::SetPixel(int x, int y, uint32_t value)
{
    RequireAccess();
    if (x < 0 || x >= header_.width || y < 0 || y >= rows_)
        return;
    put_(pixels_.get(), (uint64_t(y) * uint64_t(stride_)) * 8 + uint64_t(x) * header_.bitCount,
         value);
}

uint32_t TUniDIB::GetPixel(int x, int y) const
{
    RequireAccess();
    if (x < 0 || x >= header_.width || y < 0 || y >= rows_)
        return 0;
    return get_(pixels_.get(),
                (uint64_t(y) * uint64_t(stride_)) * 8 + uint64_t(x) * header_.bitCount);
}

void TUniDIB::WriteNext(uint32_t value)
{
    RequireAccess();
    if (cursorBit_ + header_.bitCount <= uint64_t(byteSize_) * 8)
        put_(pixels_.get(), cursorBit_, value);
    // The cursor moves on even when nothing was written, and it does not skip row padding: where
    // rows are padded, call MoveTo at the start of each.
    cursorBit_ += header_.bitCount;
}

uint32_t TUniDIB::ReadNext()
{
    RequireAccess();
    uint32_t v = 0;
    if (cursorBit_ + header_.bitCount <= uint64_t(byteSize_) * 8)
        v = get_(pixels_.get(), cursorBit_);
    // Moves the cursor WriteNext uses too, so reads and writes cannot be interleaved without
    // MoveTo. Past the end the result is 0.
    cursorBit_ += header_.bitCount;
    return v;
}

void TUniDIB::SetColorTable(std::span<const TPaletteEntry> entries)
{
    if (colorUse_ != ColorUse::Palette)
        return;
    // Surplus entries are dropped, and a shorter list leaves the remaining colours as they were.
    const size_t n = std::min(entries.size(), size_t(colorCount_));
    for (size_t i = 0; i < n; ++i)
        colorTable_[i] = TRgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
}

QImage TUniDIB::DrawTo() const
{
    QImage out(header_.width, rows_, QImage::Format_RGB32);
    if (out.isNull())
        throw std::bad_alloc();
    std::array<QRgb, 256> lut;
    for (int i = 0; i < 256; ++i)
        lut[i] = qRgb(colorTable_[i].red, colorTable_[i].green, colorTable_[i].blue);
    const int w = header_.width;
    const int bits = header_.bitCount;
    for (int oy = 0; oy < rows_; ++oy) {
        // A positive height means the bottom row is stored first: of 3 rows, output row 0 comes
        // from memory row 2.
        const int my = header_.height > 0 ? rows_ - 1 - oy : oy;
        const uint8_t *src = Row(my);
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(oy));
        switch (bits) {
        case 1:
            for (int x = 0; x < w; ++x)
                dst[x] = lut[Get1(src, uint64_t(x))];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = lut[Get4(src, uint64_t(x) * 4)];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = lut[src[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                // Bit 15 is ignored, so layouts 1 to 3 are shown by the upper five bits of their
                // wide channel.
                const uint32_t v = LoadWord16(src + 2 * x);
                dst[x] = qRgb(int(Expand5((v >> 10) & 31)), int(Expand5((v >> 5) & 31)),
                              int(Expand5(v & 31)));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        default:
            // The stored top byte may be anything, while Format_RGB32 expects 0xFF there.
            for (int x = 0; x < w; ++x)
                dst[x] = Get32(src, uint64_t(x) * 32) | 0xFF000000u;
            break;
        }
    }
    return out;
}

} // namespace velkora
