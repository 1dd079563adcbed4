#pragma once
// Small pictures and fonts whose pixels tell where they came from.
#include "model/editorModel.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkora::test
{

inline std::uint32_t Rgba(int r, int g, int b, int a)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
           std::uint32_t(a) << 24;
}

inline TRawBitmap Picture(int w, int h, const std::function<std::uint32_t(int, int)> &pixel)
{
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = pixel(x, y);
    return TRawBitmap(w, h, std::move(pixels));
}

// A bitmap font of `rows` rows of 32 cells, cw × ch each. Every pixel of the
// cell of character c is opaque with red c and green its column in the cell.
inline TFont CellFont(int cw, int ch, int rows = 4)
{
    TFont font;
    font.size = cw;
    font.height = ch;
    font.kind = rows > 4 ? 1 : 0;
    font.pixels = Picture(32 * cw, rows * ch, [&](int x, int y) {
        const int code = (y / ch) * 32 + x / cw;
        return Rgba(code, x % cw, 0, 255);
    });
    return font;
}

// Bytes blue, green, red of the bitmap pixel as one qRgb.
inline QRgb BitmapPixel(const QImage &img, int x, int y)
{
    const uchar *p = img.constScanLine(y) + 3 * x;
    return qRgb(p[2], p[1], p[0]);
}

} // namespace velkora::test
