// Draws the grey stone-brick wall that textures the View preview's scene:
// 128 x 128 pixels, 24-bit BMP. The picture repeats without a seam in both
// directions (the scene's long faces show it three times in a row), and the
// same program always draws the same picture: every random choice comes from
// a hash of the pixel or brick, not from a generator whose sequence may
// differ between libraries.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{

constexpr int Size = 128;
constexpr int BrickWidth = 32;
constexpr int BrickHeight = 16;
constexpr int Mortar = 2;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t salt)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// 0 to 1.
double Random(uint32_t x, uint32_t y, uint32_t salt)
{
    return (Hash(x, y, salt) & 0xFFFFu) / 65535.0;
}

// Smooth noise on a lattice of `cell` pixels that wraps at the picture's
// edge, so the picture tiles.
double ValueNoise(int x, int y, int cell, uint32_t salt)
{
    const int cells = Size / cell;
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    auto at = [&](int i, int j) {
        return Random(uint32_t((i % cells + cells) % cells), uint32_t((j % cells + cells) % cells),
                      salt);
    };
    auto smooth = [](double f) { return f * f * (3 - 2 * f); };
    const double sx = smooth(fx), sy = smooth(fy);
    const double top = at(cx, cy) * (1 - sx) + at(cx + 1, cy) * sx;
    const double bottom = at(cx, cy + 1) * (1 - sx) + at(cx + 1, cy + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

QImage DrawWall()
{
    QImage image(Size, Size, QImage::Format_RGB888);
    for (int y = 0; y < Size; ++y) {
        const int row = y / BrickHeight;
        const int yIn = y % BrickHeight;
        // Every other row is laid half a brick further on.
        const int shift = (row % 2) * (BrickWidth / 2);
        for (int x = 0; x < Size; ++x) {
            const int xs = (x + shift) % Size;
            const int column = xs / BrickWidth;
            const int xIn = xs % BrickWidth;
            const double mottle = ValueNoise(x, y, 16, 1) - 0.5;
            const double grain = Random(uint32_t(x), uint32_t(y), 2) - 0.5;
            double grey;
            if (yIn < Mortar || xIn < Mortar) {
                grey = 78 + 18 * mottle + 16 * grain;
            } else {
                // Each brick its own shade, with fine grain, mottled patches,
                // a lit top-left edge and a shaded bottom-right edge.
                const double shade = Random(uint32_t(column), uint32_t(row), 3) - 0.5;
                grey = 138 + 30 * shade + 34 * mottle + 22 * grain;
                grey += 10 * ValueNoise(x, y, 4, 4);
                if (yIn == Mortar || xIn == Mortar)
                    grey += 22;
                if (yIn == BrickHeight - 1 || xIn == BrickWidth - 1)
                    grey -= 26;
                // A few dark pits in the stone.
                if (Random(uint32_t(x), uint32_t(y), 5) > 0.985)
                    grey -= 35;
            }
            // A faint warm tint keeps the grey from looking flat.
            const int g = std::clamp(int(std::lround(grey)), 0, 255);
            const int r = std::clamp(g + 3, 0, 255);
            const int b = std::clamp(g - 4, 0, 255);
            uchar *pixel = image.scanLine(y) + x * 3;
            pixel[0] = uchar(r);
            pixel[1] = uchar(g);
            pixel[2] = uchar(b);
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wall-texture OUTPUT.bmp\n");
        return 2;
    }
    if (!DrawWall().save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
