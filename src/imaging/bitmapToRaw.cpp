// Kept apart and built with full optimisation: every picture the editor loads
// passes through these loops, and they vectorise only at -O3.
#include "imaging/bitmapToRaw.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace velkora
{
namespace
{

// A pixel whose red, green and blue are all below 10 is transparent. Written
// without branches so the loop stays in vector registers.
inline std::uint32_t Raw(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t opaque)
{
    const std::uint32_t visible =
        std::uint32_t(r >= 10u) | std::uint32_t(g >= 10u) | std::uint32_t(b >= 10u);
    return RawPixel(r, g, b, 0) | (opaque & (0u - visible));
}

// Three bytes a pixel, red first or blue first. Gathering bytes three apart
// needs a byte shuffle, which the x86-64 baseline lacks: these get clones for
// processors that have one, picked at load time.
#if defined(__x86_64__) && defined(__GNUC__)
#define VELKORA_SHUFFLE_CLONES __attribute__((target_clones("avx2", "ssse3", "default")))
#else
#define VELKORA_SHUFFLE_CLONES
#endif

VELKORA_SHUFFLE_CLONES
void ConvertRowRgb24(const uchar *__restrict from, std::uint32_t *__restrict to, int width,
                     std::uint32_t opaque)
{
    for (int x = 0; x < width; ++x)
        to[x] = Raw(from[3 * x], from[3 * x + 1], from[3 * x + 2], opaque);
}

VELKORA_SHUFFLE_CLONES
void ConvertRowBgr24Tail(const uchar *__restrict from, std::uint32_t *__restrict to, int from_x,
                         int width, std::uint32_t opaque)
{
    for (int x = from_x; x < width; ++x)
        to[x] = Raw(from[3 * x + 2], from[3 * x + 1], from[3 * x], opaque);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pixels a step with one byte shuffle, which the compiler's own vectors
// of the loop above do in many more steps; TGA files load through it. Returns
// the pixels done: it stops where a 16-byte read would pass the row.
__attribute__((target("ssse3"))) int ConvertBgr24Ssse3(const uchar *from, std::uint32_t *to,
                                                        int width, std::uint32_t opaque)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i alpha = _mm_set1_epi32(int(opaque));
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 3 * x));
        v = _mm_shuffle_epi8(v, order);
        // All of red, green and blue below 10 leaves the pixel's word 0.
        const __m128i dark = _mm_cmpeq_epi32(_mm_subs_epu8(v, nine), _mm_setzero_si128());
        v = _mm_or_si128(v, _mm_andnot_si128(dark, alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + x), v);
    }
    return x;
}
#endif

void ConvertRowBgr24(const uchar *__restrict from, std::uint32_t *__restrict to, int width,
                     std::uint32_t opaque)
{
    int done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        done = ConvertBgr24Ssse3(from, to, width, opaque);
#endif
    ConvertRowBgr24Tail(from, to, done, width, opaque);
}

// Whole 0xAARRGGBB words.
void ConvertRow32(const uchar *__restrict from, std::uint32_t *__restrict to, int width,
                  std::uint32_t opaque)
{
    for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, from + 4 * x, sizeof p);
        to[x] = Raw((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu, opaque);
    }
}

// Non-premultiplied 0xAARRGGBB words whose alpha is kept.
void ConvertRowAlpha(const uchar *__restrict from, std::uint32_t *__restrict to, int width,
                     std::uint32_t opaque)
{
    for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, from + 4 * x, sizeof p);
        to[x] = RawPixel((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu, 0) |
                (p & 0xFF000000u & opaque);
    }
}

} // namespace

void Bgr24RowToRaw(const uchar *from, std::uint32_t *to, int width)
{
    ConvertRowBgr24(from, to, width, 0xFF000000u);
}

TRawBitmap BitmapToRaw(const DecodedPicture &picture, bool markedTransparent)
{
    return BitmapToRaw(picture.image, markedTransparent, picture.keying);
}

TRawBitmap BitmapToRaw(QImage picture, bool markedTransparent, Keying keying)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return TRawBitmap();
    if (keying == Keying::Alpha) {
        if (picture.format() != QImage::Format_ARGB32)
            picture.convertTo(QImage::Format_ARGB32);
        const int w = picture.width();
        const int h = picture.height();
        std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[std::size_t(w) * std::size_t(h)]);
        const std::uint32_t opaque = markedTransparent ? 0u : 0xFF000000u;
        for (int y = 0; y < h; ++y)
            ConvertRowAlpha(picture.constScanLine(y),
                            pixels.get() + std::size_t(y) * std::size_t(w), w, opaque);
        return TRawBitmap(w, h, std::move(pixels));
    }
    void (*convert)(const uchar *, std::uint32_t *, int, std::uint32_t) = ConvertRow32;
    if (picture.format() == QImage::Format_RGB888)
        convert = ConvertRowRgb24;
    else if (picture.format() == QImage::Format_BGR888)
        convert = ConvertRowBgr24;
    else if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_RGB32);

    const int w = picture.width();
    const int h = picture.height();
    const std::uint32_t opaque = markedTransparent ? 0u : 0xFF000000u;
    // Every pixel is written below; a vector would fill the block with zeros first.
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[std::size_t(w) * std::size_t(h)]);
    for (int y = 0; y < h; ++y)
        convert(picture.constScanLine(y), pixels.get() + std::size_t(y) * std::size_t(w), w,
                opaque);
    return TRawBitmap(w, h, std::move(pixels));
}

} // namespace velkora
