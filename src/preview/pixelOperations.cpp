/*
 * Copies, crops and blends 32-bit raw pictures onto raw canvases and 24-bit bitmaps. A view has a
 * nominal size and within it a block of stored pixels; whatever lies outside the block counts as
 * transparent black, which lets CropRaw shrink or shift a picture without copying it. The blends
 * first cut source rows and columns to the target with Placed and Intersect and then hand
 * contiguous runs to the row loops, which check no bounds themselves. Views own no pixels, so
 * their source has to outlive them.
 */
#include "preview/pixelOperations.h"

#include "model/rawBitmap.h"

#include <algorithm>
#include <climits>
#include <cstring>

// The row loops below are written for the vectoriser: contiguous pixels, no
// calls and no data-dependent branches inside. On x86-64 each is also built
// for AVX2 and picked at load time, so the library still runs on any x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELKORA_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define VELKORA_PIXEL_LOOP
#endif

namespace velkora
{

namespace
{

struct Bgr {
    std::uint8_t b, g, r;
};

Bgr BgrOf(QRgb colour)
{
    return {std::uint8_t(qBlue(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qRed(colour))};
}

// Raw pixels hold red in byte 0, green in 1, blue in 2; the bitmap's bytes are
// blue, green, red.
inline std::uint32_t RedOf(std::uint32_t p)
{
    return p & 0xffu;
}
inline std::uint32_t GreenOf(std::uint32_t p)
{
    return (p >> 8) & 0xffu;
}
inline std::uint32_t BlueOf(std::uint32_t p)
{
    return (p >> 16) & 0xffu;
}

// t + ⌊(s − t) × a / 256⌋ equals (t × (256 − a) + s × a) >> 8, which never
// goes negative and stays below 65,536, so two channels at once fit one
// 32-bit multiply without carrying into each other.
VELKORA_PIXEL_LOOP
void BlendRawRow(std::uint32_t *__restrict t, const std::uint32_t *__restrict s, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sp = s[i];
        const std::uint32_t tp = t[i];
        // The weight is a out of 256, so alpha 0 leaves the target as it is, while 255 still keeps
        // 1/256 of it: source 200 over 100 gives (100 × 1 + 200 × 255) >> 8 = 199.
        const std::uint32_t a = sp >> 24;
        const std::uint32_t ia = 256 - a;
        const std::uint32_t redBlue =
            (((tp & 0x00ff00ffu) * ia + (sp & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu;
        // Green and alpha were shifted down by 8 before the multiply, so the wanted high byte of
        // each product already stands at its final place and a mask is enough. The target's alpha
        // is blended like a colour.
        const std::uint32_t greenAlpha =
            (((tp >> 8) & 0x00ff00ffu) * ia + ((sp >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u;
        t[i] = redBlue | greenAlpha;
    }
}

VELKORA_PIXEL_LOOP
void BlendBgrRow(std::uint8_t *__restrict d, const std::uint32_t *__restrict s, int n,
                 std::uint32_t alpha)
{
    // One weight serves the whole row and the source's own alpha byte is ignored. With alpha 127,
    // source 200 over 100 gives (100 × 129 + 200 × 127) >> 8 = 149.
    const std::uint32_t ia = 256 - alpha;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sp = s[i];
        d[3 * i + 0] = std::uint8_t((d[3 * i + 0] * ia + BlueOf(sp) * alpha) >> 8);
        d[3 * i + 1] = std::uint8_t((d[3 * i + 1] * ia + GreenOf(sp) * alpha) >> 8);
        d[3 * i + 2] = std::uint8_t((d[3 * i + 2] * ia + RedOf(sp) * alpha) >> 8);
    }
}

// d + ⌊(s − d) × w / 65536⌋ as (d × (65536 − w) + s × w) >> 16.
VELKORA_PIXEL_LOOP
void BlendBgrRowMasked(std::uint8_t *__restrict d, const std::uint32_t *__restrict s, int n,
                       std::uint32_t alpha)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sp = s[i];
        // At most 255 × 255 = 65,025, so iw stays above 0 and the sums fit 32 bits. Pixel alpha
        // 128 with alpha 255 gives w 32,640, and source 200 over 100 becomes 149.
        const std::uint32_t w = (sp >> 24) * alpha;
        const std::uint32_t iw = 65536 - w;
        d[3 * i + 0] = std::uint8_t((d[3 * i + 0] * iw + BlueOf(sp) * w) >> 16);
        d[3 * i + 1] = std::uint8_t((d[3 * i + 1] * iw + GreenOf(sp) * w) >> 16);
        d[3 * i + 2] = std::uint8_t((d[3 * i + 2] * iw + RedOf(sp) * w) >> 16);
    }
}

// The two blends onto a bitmap that holds one colour everywhere: the same
// results, without reading the bitmap. Each first computes a chunk of pixels
// as 32-bit blue, green, red, unused (in memory order), which vectorises
// cleanly, and then packs them to three bytes each.
constexpr int ChunkPixels = 256;

VELKORA_PIXEL_LOOP
void PackBgr(std::uint8_t *__restrict d, const std::uint8_t *__restrict bgrx, int n)
{
    for (int i = 0; i < n; ++i) {
        d[3 * i + 0] = bgrx[4 * i + 0];
        d[3 * i + 1] = bgrx[4 * i + 1];
        d[3 * i + 2] = bgrx[4 * i + 2];
    }
}

// (u × (256 − alpha) + s × alpha) >> 8 for red and blue at once, then green;
// red and blue trade places on the way out.
VELKORA_PIXEL_LOOP
void BlendOverColourChunk(std::uint32_t *__restrict bgrx, const std::uint32_t *__restrict s, int n,
                          std::uint32_t alpha, std::uint32_t underRedBlue, std::uint32_t underGreen)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sp = s[i];
        const std::uint32_t redBlue =
            (((sp & 0x00ff00ffu) * alpha + underRedBlue) >> 8) & 0x00ff00ffu;
        // Green is not shifted down: the high byte of its product already stands in bits 8 to 15,
        // where the packed pixel wants it.
        const std::uint32_t green = ((GreenOf(sp) * alpha + underGreen)) & 0x0000ff00u;
        // Swapping the halves turns red 200 and blue 10 from 0x000a00c8 into 0x00c8000a, with blue
        // in the lowest byte.
        bgrx[i] = (redBlue << 16 | redBlue >> 16) | green;
    }
}

VELKORA_PIXEL_LOOP
void BlendOverColourChunkMasked(std::uint32_t *__restrict bgrx, const std::uint32_t *__restrict s,
                                int n, std::uint32_t alpha, Bgr under)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sp = s[i];
        const std::uint32_t w = (sp >> 24) * alpha;
        const std::uint32_t iw = 65536 - w;
        const std::uint32_t b = (under.b * iw + BlueOf(sp) * w) >> 16;
        const std::uint32_t g = (under.g * iw + GreenOf(sp) * w) >> 16;
        const std::uint32_t r = (under.r * iw + RedOf(sp) * w) >> 16;
        bgrx[i] = b | g << 8 | r << 16;
    }
}

void BlendOverColourRow(std::uint8_t *d, const std::uint32_t *s, int n, std::uint32_t alpha,
                        Bgr under, bool masked)
{
    alignas(32) std::uint32_t chunk[ChunkPixels];
    const std::uint32_t ia = 256 - alpha;
    // The background's share is the same for every pixel, so it is multiplied once per row. Red
    // sits in the low half and blue in the high one, as in the raw pixels, and each product is at
    // most 255 × 256 = 65,280, so the halves do not mix.
    const std::uint32_t underRedBlue = (std::uint32_t(under.r) | std::uint32_t(under.b) << 16) * ia;
    const std::uint32_t underGreen = std::uint32_t(under.g) * ia;
    for (int at = 0; at < n; at += ChunkPixels) {
        const int m = std::min(ChunkPixels, n - at);
        if (masked)
            BlendOverColourChunkMasked(chunk, s + at, m, alpha, under);
        else
            BlendOverColourChunk(chunk, s + at, m, alpha, underRedBlue, underGreen);
        PackBgr(d + 3 * std::ptrdiff_t(at), reinterpret_cast<const std::uint8_t *>(chunk), m);
    }
}

VELKORA_PIXEL_LOOP
void FillBgrRow(std::uint8_t *__restrict d, int n, Bgr colour)
{
    for (int i = 0; i < n; ++i) {
        d[3 * i + 0] = colour.b;
        d[3 * i + 1] = colour.g;
        d[3 * i + 2] = colour.r;
    }
}

// A transparent black pixel blended with one alpha onto `under`.
Bgr BlackOver(Bgr under, std::uint32_t alpha)
{
    // The same rounding as in the row blends with a source of 0, so the surroundings of a block
    // match its transparent pixels: 240 at alpha 127 becomes 240 × 129 >> 8 = 120.
    const std::uint32_t ia = 256 - alpha;
    return {std::uint8_t((under.b * ia) >> 8), std::uint8_t((under.g * ia) >> 8),
            std::uint8_t((under.r * ia) >> 8)};
}

// A run of columns or rows with both ends included; the default is empty. size() means something
// only for a span that is not empty, since {5, 2} would give -2.
struct Span {
    int first = 0; // inclusive
    int last = -1; // inclusive
    bool empty() const { return last < first; }
    int size() const { return last - first + 1; }
};

Span Intersect(Span a, Span b)
{
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// The source columns (or rows) c with 0 <= c < sourceSize and
// 0 <= at + c < targetSize, computed without overflow.
Span Placed(int at, int sourceSize, int targetSize)
{
    // At -3, 10 source columns on a target 5 wide give 3 to 7, which land on 0 to 4.
    const long long first = std::max<long long>(0, -static_cast<long long>(at));
    const long long last =
        std::min<long long>(sourceSize - 1LL, static_cast<long long>(targetSize) - 1 - at);
    // Returning here also keeps the casts below in range: at INT_MIN, first is 2,147,483,648,
    // which fits no int, but it is then beyond any source column.
    if (last < first)
        return {};
    return {int(first), int(last)};
}

// The bitmap's rows as bytes; the preview bitmap is always Format_BGR888.
bool IsBgr24(const QImage &bitmap)
{
    return !bitmap.isNull() && bitmap.format() == QImage::Format_BGR888;
}

// Source columns first .. first + n - 1 of row r into target[0 .. n - 1],
// transparent black where the view has no block.
void CopyViewRow(std::uint32_t *target, const RawView &source, int r, int first, int n)
{
    const Span wanted{first, first + n - 1};
    const bool rowInBlock = r >= source.top && r < source.bottom;
    const Span block = rowInBlock ? Intersect(wanted, {source.left, source.right - 1}) : Span{};
    if (block.empty()) {
        std::fill_n(target, n, 0u);
        return;
    }
    // For columns 0 to 9 with the block at 3 to 6, this clears 3 pixels, copies 4 and clears 3
    // more, so each target pixel is written once.
    std::fill_n(target, block.first - first, 0u);
    std::memcpy(target + (block.first - first),
                source.pixels + std::ptrdiff_t(r - source.top) * source.stride +
                    (block.first - source.left),
                sizeof(std::uint32_t) * std::size_t(block.size()));
    std::fill_n(target + (block.last + 1 - first), wanted.last - block.last, 0u);
}

} // namespace

RawView ViewOf(const TRawBitmap &raw)
{
    return ViewOf(raw.Data(), raw.Width(), raw.Height());
}

RawView ViewOf(const std::uint32_t *pixels, int width, int height)
{
    // Null pixels or a size without area give the default view, and callers test that with
    // empty(). Stride counts pixels, not bytes.
    RawView v;
    if (!pixels || width <= 0 || height <= 0)
        return v;
    v.pixels = pixels;
    v.stride = width;
    v.width = v.right = width;
    v.height = v.bottom = height;
    return v;
}

void RawCanvas::Resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The whole canvas becomes transparent black even at an unchanged size, and the storage may
    // move, so rows and views taken earlier must not be used again.
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0u);
}

void RawCanvas::Clear()
{
    std::fill(pixels_.begin(), pixels_.end(), 0u);
}

RawView CropRaw(const RawView &source, int x0, int y0, int width, int height)
{
    RawView result;
    if (source.empty())
        return result;
    // The result stays at least as large as the rest of the source, whatever part was asked for:
    // 100 columns cropped at 20 to width 30 give a view 80 wide with pixels in 0 to 29. A blend
    // without a mask darkens the whole nominal size, not only the block.
    result.width = std::max(0, ClampToInt(std::max<long long>(width, 0LL + source.width - x0)));
    result.height = std::max(0, ClampToInt(std::max<long long>(height, 0LL + source.height - y0)));
    // Only the asked rectangle is read from the source; the rest of the
    // result, up to the source's edges, stays transparent black.
    const long long left = std::max<long long>(source.left - 0LL - x0, 0);
    const long long top = std::max<long long>(source.top - 0LL - y0, 0);
    const long long right = std::min<long long>(source.right - 0LL - x0, width);
    const long long bottom = std::min<long long>(source.bottom - 0LL - y0, height);
    if (right <= left || bottom <= top)
        return result;
    result.left = int(left);
    result.top = int(top);
    result.right = int(right);
    result.bottom = int(bottom);
    result.stride = source.stride;
    // pixels points at the block's first pixel, not at the view's corner, so source.top and
    // source.left are taken off when a crop is cropped again.
    result.pixels = source.pixels + std::ptrdiff_t(top + y0 - source.top) * source.stride +
                    std::ptrdiff_t(left + x0 - source.left);
    return result;
}

void CopyRawColumns(const RawView &source, RawCanvas &target, int x, int y, int mode)
{
    if (source.empty() || target.empty())
        return;
    const Span rows = Placed(y, source.height, target.Height());
    const Span columns = Placed(x, source.width, target.Width());
    if (rows.empty() || columns.empty())
        return;

    // Runs of kept source columns, each copied to consecutive target columns.
    struct Run {
        int sourceFirst, targetFirst, n;
    };
    std::vector<Run> runs;
    if (mode == 0) {
        runs.push_back({columns.first, x + columns.first, columns.size()});
    } else {
        // Every step-th source column is left out, counting from 0: 101 columns with mode 10 give
        // step 10, which drops 0, 10 and so on to 100 and keeps 90. A mode above 100 gives step 0
        // here and drops column 0 alone.
        int step = (source.width - 1) / mode;
        if (step <= 0)
            step = INT_MAX; // only column 0 is a multiple
        long long k = 0;    // kept columns so far
        int c = columns.first;
        while (c <= columns.last) {
            if (c % step == 0) {
                ++c;
                continue;
            }
            // The run ends before the next dropped column: from 11 with step 10 that is 20, so 11
            // to 19 are kept. With x 0 and the target wide enough, 1 to 9 go to 1 to 9 and 11 to
            // 19 to 10 to 18.
            const int nextDrop = int(std::min<long long>((c / step + 1LL) * step, INT_MAX));
            const int end = std::min(columns.last, nextDrop - 1);
            const int n = end - c + 1;
            // The k-th kept column goes to x + k; clip what falls outside.
            const Span placed =
                Intersect({0, n - 1}, Placed(ClampToInt(x + k + 1), n, target.Width()));
            if (!placed.empty())
                runs.push_back(
                    {c + placed.first, ClampToInt(x + k + 1 + placed.first), placed.size()});
            // k grows by the whole run, also when part of it was clipped, so the following runs
            // keep their places.
            k += n;
            c = end + 1;
        }
    }
    // The runs are the same for each row and are worked out once. CopyViewRow also writes the
    // transparent pixels, so the target is overwritten here, not blended.
    for (int r = rows.first; r <= rows.last; ++r) {
        std::uint32_t *row = target.Row(y + r);
        for (const Run &run : runs)
            CopyViewRow(row + run.targetFirst, source, r, run.sourceFirst, run.n);
    }
}

QRect BlendRawOntoRaw(RawCanvas &target, const RawView &source, int x, int y)
{
    return BlendRawOntoRaw(target, source, x, y, QRect(0, 0, target.Width(), target.Height()));
}

QRect BlendRawOntoRaw(RawCanvas &target, const RawView &source, int x, int y, const QRect &clip)
{
    const QRect area = RawBlendArea(QSize(target.Width(), target.Height()), source, x, y) & clip;
    if (area.isEmpty())
        return {};
    // area lies inside the view's block, so the rows below read stored pixels only.
    const int first = area.left() - x; // source column
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const std::uint32_t *s = source.pixels +
                                 std::ptrdiff_t(row - y - source.top) * source.stride +
                                 (first - source.left);
        BlendRawRow(target.Row(row) + area.left(), s, area.width());
    }
    return area;
}

QRect RawBlendArea(QSize target, const RawView &source, int x, int y)
{
    if (source.empty() || target.isEmpty())
        return {};
    // Pixels outside the view's block are transparent and change nothing.
    const Span rows =
        Intersect(Placed(y, source.height, target.height()), {source.top, source.bottom - 1});
    const Span columns =
        Intersect(Placed(x, source.width, target.width()), {source.left, source.right - 1});
    if (rows.empty() || columns.empty())
        return {};
    // In target coordinates: a view 80 wide with its block in 0 to 29, put at x 90 on a target 100
    // wide, gives columns 90 to 99.
    return QRect(x + columns.first, y + rows.first, columns.size(), rows.size());
}

namespace
{

void BlendOntoBitmapImpl(QImage &bitmap, const RawView &source, int x, int y, int alpha,
                         bool masked)
{
    if (source.empty() || !IsBgr24(bitmap))
        return;
    // Held to 0 to 255 so that 256 - a never reaches 0 or wraps as an unsigned value.
    const std::uint32_t a = std::uint32_t(std::clamp(alpha, 0, 255));
    const Span rows = Placed(y, source.height, bitmap.height());
    const Span columns = Placed(x, source.width, bitmap.width());
    if (rows.empty() || columns.empty())
        return;
    const Span blockColumns = Intersect(columns, {source.left, source.right - 1});
    for (int r = rows.first; r <= rows.last; ++r) {
        std::uint8_t *line = bitmap.scanLine(y + r);
        const bool rowInBlock = r >= source.top && r < source.bottom;
        const Span block = rowInBlock ? blockColumns : Span{};
        if (!block.empty()) {
            const std::uint32_t *s = source.pixels +
                                     std::ptrdiff_t(r - source.top) * source.stride +
                                     (block.first - source.left);
            std::uint8_t *d = line + 3 * std::ptrdiff_t(x + block.first);
            if (masked)
                BlendBgrRowMasked(d, s, block.size(), a);
            else
                BlendBgrRow(d, s, block.size(), a);
        }
        // Transparent black around the block: weight 0 when masked, else
        // blended like any pixel.
        if (masked)
            continue;
        auto blackOver = [&](Span span) {
            for (int c = span.first; c <= span.last; ++c) {
                std::uint8_t *d = line + 3 * std::ptrdiff_t(x + c);
                for (int k = 0; k < 3; ++k)
                    d[k] = std::uint8_t((d[k] * (256 - a)) >> 8);
            }
        };
        if (block.empty()) {
            blackOver(columns);
        } else {
            blackOver({columns.first, block.first - 1});
            blackOver({block.last + 1, columns.last});
        }
    }
}

} // namespace

void BlendOntoBitmap(QImage &bitmap, const RawView &source, int x, int y, int alpha)
{
    BlendOntoBitmapImpl(bitmap, source, x, y, alpha, false);
}

void BlendOntoBitmapMasked(QImage &bitmap, const RawView &source, int x, int y, int alpha)
{
    BlendOntoBitmapImpl(bitmap, source, x, y, alpha, true);
}

void FillBitmap(QImage &bitmap, int x, int y, int width, int height, QRgb colour)
{
    if (!IsBgr24(bitmap))
        return;
    const Span rows =
        Intersect({y, ClampToInt(y + (long long)height - 1)}, {0, bitmap.height() - 1});
    const Span columns =
        Intersect({x, ClampToInt(x + (long long)width - 1)}, {0, bitmap.width() - 1});
    if (rows.empty() || columns.empty())
        return;
    const Bgr c = BgrOf(colour);
    // The first row is filled pixel by pixel and copied to the others. The pointer stays good
    // during the copies, as this call has already given the bitmap its own pixels.
    std::uint8_t *first = bitmap.scanLine(rows.first) + 3 * columns.first;
    FillBgrRow(first, columns.size(), c);
    for (int r = rows.first + 1; r <= rows.last; ++r)
        std::memcpy(bitmap.scanLine(r) + 3 * columns.first, first, 3 * std::size_t(columns.size()));
}

// Writes the final pixels without reading the bitmap, with the result of a fill followed by a
// blend. From bitmap column endColumn and row endRow on, the background is kept.
void FillAndBlendOntoBitmap(QImage &bitmap, QRgb background, const RawView &source, int x, int y,
                            int alpha, bool masked, long long endColumn, long long endRow)
{
    if (!IsBgr24(bitmap))
        return;
    const int width = bitmap.width();
    const Bgr face = BgrOf(background);
    const std::uint32_t a = std::uint32_t(std::clamp(alpha, 0, 255));

    // Source columns and rows that the blend reaches and no fill covers again.
    Span rows, columns;
    if (!source.empty()) {
        const int rowEnd = int(std::clamp<long long>(endRow, 0, bitmap.height()));
        const int columnEnd = int(std::clamp<long long>(endColumn, 0, width));
        // Taking the limits as the target size cuts the source there: 150 columns at x 20 with
        // columnEnd 120 give source columns 0 to 99, in bitmap columns 20 to 119.
        rows = Placed(y, source.height, rowEnd);
        columns = Placed(x, source.width, columnEnd);
    }
    // Where the view has no block, the source is transparent black.
    const Span blockColumns = Intersect(columns, {source.left, source.right - 1});
    // With a mask, black of alpha 0 weighs nothing and the background stays; without one it
    // darkens the background.
    const Bgr aroundBlock = masked ? face : BlackOver(face, a);

    // One row of background, copied wherever the row holds nothing else.
    std::vector<std::uint8_t> faceRow(3 * std::size_t(std::max(width, 0)));
    FillBgrRow(faceRow.data(), width, face);
    std::vector<std::uint8_t> aroundRow;
    if (!columns.empty()) {
        aroundRow.resize(3 * std::size_t(columns.size()));
        FillBgrRow(aroundRow.data(), columns.size(), aroundBlock);
    }

    for (int row = 0; row < bitmap.height(); ++row) {
        std::uint8_t *line = bitmap.scanLine(row);
        const int r = row - y; // source row
        // Without rows to blend the span is 0 to -1, so r falls outside it in each row and the
        // whole bitmap becomes background.
        if (columns.empty() || r < rows.first || r > rows.last) {
            std::memcpy(line, faceRow.data(), faceRow.size());
            continue;
        }
        const int bx0 = x + columns.first; // bitmap columns of the blend
        const int bx1 = x + columns.last;
        std::memcpy(line, faceRow.data(), 3 * std::size_t(bx0));
        std::memcpy(line + 3 * std::ptrdiff_t(bx1 + 1), faceRow.data(),
                    3 * std::size_t(width - 1 - bx1));
        const bool rowInBlock = r >= source.top && r < source.bottom;
        const Span block = rowInBlock ? blockColumns : Span{};
        if (block.empty()) {
            std::memcpy(line + 3 * std::ptrdiff_t(bx0), aroundRow.data(), aroundRow.size());
            continue;
        }
        std::memcpy(line + 3 * std::ptrdiff_t(bx0), aroundRow.data(),
                    3 * std::size_t(block.first - columns.first));
        std::memcpy(line + 3 * std::ptrdiff_t(x + block.last + 1), aroundRow.data(),
                    3 * std::size_t(columns.last - block.last));
        const std::uint32_t *s = source.pixels + std::ptrdiff_t(r - source.top) * source.stride +
                                 (block.first - source.left);
        std::uint8_t *d = line + 3 * std::ptrdiff_t(x + block.first);
        BlendOverColourRow(d, s, block.size(), a, face, masked);
    }
}

namespace
{

bool UsablePicture(const QImage &bitmap, const Backdrop &backdrop)
{
    // Rows are copied byte for byte, so size and format have to match; a picture that does not is
    // ignored and the colour is used.
    return backdrop.picture && backdrop.picture->size() == bitmap.size() &&
           backdrop.picture->format() == bitmap.format();
}

// Rows `first` .. `last`, columns from `column` on, from the backdrop.
void CopyBackdropPart(QImage &bitmap, const QImage &picture, int column, int first, int last)
{
    column = std::clamp(column, 0, bitmap.width());
    const std::size_t bytes = 3 * std::size_t(bitmap.width() - column);
    for (int r = std::max(first, 0); r <= std::min(last, bitmap.height() - 1); ++r)
        std::memcpy(bitmap.scanLine(r) + 3 * std::ptrdiff_t(column),
                    picture.constScanLine(r) + 3 * std::ptrdiff_t(column), bytes);
}

} // namespace

void FillBackdrop(QImage &bitmap, const Backdrop &backdrop)
{
    if (!IsBgr24(bitmap))
        return;
    if (UsablePicture(bitmap, backdrop))
        CopyBackdropPart(bitmap, *backdrop.picture, 0, 0, bitmap.height() - 1);
    else
        FillBitmap(bitmap, 0, 0, bitmap.width(), bitmap.height(), backdrop.colour);
}

void BlendOverBackdrop(QImage &bitmap, const Backdrop &backdrop, const RawView &source, int x,
                       int y, int alpha, bool masked, long long endColumn, long long endRow)
{
    if (!UsablePicture(bitmap, backdrop)) {
        FillAndBlendOntoBitmap(bitmap, backdrop.colour, source, x, y, alpha, masked, endColumn,
                               endRow);
        return;
    }
    if (!IsBgr24(bitmap))
        return;
    const QImage &picture = *backdrop.picture;
    CopyBackdropPart(bitmap, picture, 0, 0, bitmap.height() - 1);
    BlendOntoBitmapImpl(bitmap, source, x, y, alpha, masked);
    const int columnEnd = int(std::clamp<long long>(endColumn, 0, bitmap.width()));
    const int rowEnd = int(std::clamp<long long>(endRow, 0, bitmap.height()));
    // After the blend, since that also reached these pixels. On 200 by 100 with ends 120 and 80,
    // this restores columns 120 to 199 of rows 0 to 79, and the next call rows 80 to 99 whole.
    CopyBackdropPart(bitmap, picture, columnEnd, 0, rowEnd - 1);
    CopyBackdropPart(bitmap, picture, 0, rowEnd, bitmap.height() - 1);
}

} // namespace velkora
