/*
 * Turns a background choice into pixels and into settings text. ParseBackground reads the text
 * into a PreviewBackground and BackgroundText writes it out again, so a change to one form must be
 * made in both. For drawing, Fill gives a single colour and BackdropPicture a tiled image; where
 * the image is null, the colour is what remains to draw with. The functions share no state.
 */
#include "preview/previewOptions.h"

#include <cctype>
#include <cstdio>

namespace velkora
{

QRgb PreviewBackground::Fill(QRgb standard) const
{
    switch (kind) {
    case Kind::Black:
        return qRgb(0, 0, 0);
    case Kind::Colour:
        // Forces the alpha byte to 255, so a colour stored without alpha still fills opaquely.
        return colour | 0xff000000u;
    case Kind::Standard:
    case Kind::Checkerboard:
    case Kind::Bmap:
        break;
    }
    return standard;
}

QImage BackdropPicture(const PreviewBackground &background, const TRawBitmap &bmap, QSize size)
{
    const bool checker = background.kind == PreviewBackground::Kind::Checkerboard;
    // Both sizes serve as divisors in the tiling below, so a picture without pixels must be turned
    // away here.
    const bool picture =
        background.kind == PreviewBackground::Kind::Bmap && !bmap.empty() && bmap.Height() > 0;
    if ((!checker && !picture) || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_BGR888);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            QRgb c;
            if (checker) {
                // An odd sum of square indexes is dark: (8, 0) gives 1 + 0, dark; (8, 8) gives 1 +
                // 1, light.
                c = ((x / CheckerSquare + y / CheckerSquare) % 2) ? CheckerDark : CheckerLight;
            } else {
                const std::uint32_t p = bmap.Pixel(x % bmap.Width(), y % bmap.Height());
                // Raw pixels hold red in the lowest byte, QRgb in the third: 0x00112233 becomes
                // red 0x33, green 0x22, blue 0x11.
                c = qRgb(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff));
            }
            line[3 * x] = uchar(qBlue(c));
            line[3 * x + 1] = uchar(qGreen(c));
            line[3 * x + 2] = uchar(qRed(c));
        }
    }
    return image;
}

std::optional<PreviewBackground> ParseBackground(const std::string &text)
{
    std::string lower;
    for (char c : text)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "standard")
        return PreviewBackground{};
    if (lower == "black")
        return PreviewBackground{PreviewBackground::Kind::Black, 0, {}};
    if (lower == "checkerboard")
        return PreviewBackground{PreviewBackground::Kind::Checkerboard, 0, {}};
    if (lower.rfind("bmap:", 0) == 0) {
        // Cut from `text`, not `lower`, so the name keeps its case; 5 is the length of "bmap:".
        std::string name = text.substr(5);
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            return std::nullopt;
        return PreviewBackground{PreviewBackground::Kind::Bmap, 0, name};
    }
    if (lower.size() != 7 || lower[0] != '#')
        return std::nullopt;
    QRgb rgb = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
        const char c = lower[i];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        // Lower-casing leaves only 0-9 and a-f here; six digits fill 24 bits, leaving alpha 0
        // until qRgb sets it to 255.
        rgb = rgb * 16 + QRgb(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return PreviewBackground{
        PreviewBackground::Kind::Colour, qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)), {}};
}

std::string BackgroundText(const PreviewBackground &background)
{
    switch (background.kind) {
    case PreviewBackground::Kind::Black:
        return "black";
    case PreviewBackground::Kind::Colour: {
        // Exactly "#", six digits and the terminating zero; alpha is not written.
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(background.colour),
                      qGreen(background.colour), qBlue(background.colour));
        return text;
    }
    case PreviewBackground::Kind::Checkerboard:
        return "checkerboard";
    case PreviewBackground::Kind::Bmap:
        return "bmap:" + background.bmap;
    case PreviewBackground::Kind::Standard:
        break;
    }
    return "standard";
}

std::string AsStartedValueName(const std::string &section)
{
    // Joined without a separator: "Text" gives "TextPreviewAsStarted".
    return section + "PreviewAsStarted";
}

std::string BackgroundValueName(const std::string &section)
{
    return section + "PreviewBackground";
}

} // namespace velkora
