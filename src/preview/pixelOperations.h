#pragma once
// The five pixel operations of the panel and text previews, over raw RGBA
// pictures (red in the lowest byte, alpha in the highest) and the 24-bit
// preview bitmap (bytes blue, green, red). All arithmetic is integer and
// rounds toward minus infinity, as the engine's own drawing does.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora
{

class TRawBitmap;

// A picture to read from: a block of rows, surrounded by transparent black up
// to the picture's full size. A whole TRawBitmap has nothing around its block;
// CropRaw makes the others, without copying a pixel.
struct RawView {
    const std::uint32_t *pixels = nullptr; // the pixel at (left, top)
    std::ptrdiff_t stride = 0;             // pixels from one row of the block to the next
    int width = 0;                         // the full size
    int height = 0;
    int left = 0; // the block: columns left .. right - 1, rows top .. bottom - 1
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t Pixel(int x, int y) const
    {
        if (x < left || x >= right || y < top || y >= bottom)
            return 0;
        return pixels[(y - top) * stride + (x - left)];
    }
};

RawView ViewOf(const TRawBitmap &raw);
// Row-major pixels of one width; for tests and for pictures held elsewhere.
RawView ViewOf(const std::uint32_t *pixels, int width, int height);

// The object image: a raw picture that the renderers change in place.
class RawCanvas
{
  public:
    RawCanvas() = default;
    RawCanvas(int width, int height) { Resize(width, height); }

    // All pixels transparent black afterwards; negative sizes count as 0.
    void Resize(int width, int height);
    void Clear();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::uint32_t *Row(int y) { return pixels_.data() + std::ptrdiff_t(y) * width_; }
    const std::uint32_t *Row(int y) const { return pixels_.data() + std::ptrdiff_t(y) * width_; }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, std::uint32_t p) { Row(y)[x] = p; }
    RawView View() const { return ViewOf(pixels_.data(), width_, height_); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Cuts width × height pixels at (x0, y0) out of `source`. The result is at
// least that large and reaches to the source's right and bottom edges, but
// holds only the asked pixels; the rest, and whatever of the asked rectangle
// lies outside the source (also left of or above it), is transparent black.
// An empty source gives an empty result.
RawView CropRaw(const RawView &source, int x0, int y0, int width, int height);

// Opaque copy of `source` into `target` at (x, y), alpha included. Mode 0
// copies every column; modes 1 (narrow) and 2 (condensed) drop the columns c
// with c mod ((source width - 1) div mode) = 0 and move the k-th kept column to
// x + k. When that step is 0 (a source of at most `mode` columns) only column
// 0 is dropped, as for every source wider than its step in practice.
void CopyRawColumns(const RawView &source, RawCanvas &target, int x, int y, int mode);

// Blends `source` into `target` at (x, y) by the source's own alpha a: every
// byte t becomes t + ⌊(s − t) × a / 256⌋, the alpha byte too. Returns the
// part of the target it went over (empty when none).
QRect BlendRawOntoRaw(RawCanvas &target, const RawView &source, int x, int y);
// The same, changing only the pixels inside `clip`; returns the part changed.
QRect BlendRawOntoRaw(RawCanvas &target, const RawView &source, int x, int y, const QRect &clip);
// The part of a `target`-sized image that BlendRawOntoRaw would go over.
QRect RawBlendArea(QSize target, const RawView &source, int x, int y);

// Blends `source` into the 24-bit `bitmap` at (x, y) with one alpha 0..255
// for every pixel: d + ⌊(s − d) × alpha / 256⌋. The source's alpha is ignored.
void BlendOntoBitmap(QImage &bitmap, const RawView &source, int x, int y, int alpha);

// As BlendOntoBitmap, weighted by each pixel's alpha × `alpha`:
// d + ⌊(s − d) × w / 65536⌋ with w = a × alpha.
void BlendOntoBitmapMasked(QImage &bitmap, const RawView &source, int x, int y, int alpha);

// `v` within the range of int, the nearer end beyond it.
inline int ClampToInt(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Fills the rectangle (clipped to the bitmap) with one colour.
void FillBitmap(QImage &bitmap, int x, int y, int width, int height, QRgb colour);

// The same pixels as FillBitmap of the whole bitmap with `background`, then
// BlendOntoBitmap (or BlendOntoBitmapMasked when `masked`) of `source` at
// (x, y), then the background again from bitmap column `endColumn` and from
// row `endRow` on. One pass that never reads the bitmap, which is what keeps
// a drag frame cheap.
void FillAndBlendOntoBitmap(QImage &bitmap, QRgb background, const RawView &source, int x, int y,
                            int alpha, bool masked, long long endColumn = LLONG_MAX,
                            long long endRow = LLONG_MAX);

// What a preview is composed on: one colour, or a picture of the bitmap's
// size and format whose pixels take the colour's place.
struct Backdrop {
    QRgb colour = 0;
    const QImage *picture = nullptr;
};

// The whole bitmap the backdrop.
void FillBackdrop(QImage &bitmap, const Backdrop &backdrop);

// FillAndBlendOntoBitmap over the backdrop: with a picture, the same pixels
// as copying it, blending `source`, and copying it again from `endColumn` and
// `endRow` on.
void BlendOverBackdrop(QImage &bitmap, const Backdrop &backdrop, const RawView &source, int x,
                       int y, int alpha, bool masked, long long endColumn = LLONG_MAX,
                       long long endRow = LLONG_MAX);

} // namespace velkora
