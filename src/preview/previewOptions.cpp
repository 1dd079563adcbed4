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
        return colour | 0xff000000u;
    case Kind::Standard:
        break;
    }
    return standard;
}

std::optional<PreviewBackground> ParseBackground(const std::string &text)
{
    std::string lower;
    for (char c : text)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "standard")
        return PreviewBackground{};
    if (lower == "black")
        return PreviewBackground{PreviewBackground::Kind::Black, 0};
    if (lower.size() != 7 || lower[0] != '#')
        return std::nullopt;
    QRgb rgb = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
        const char c = lower[i];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        rgb = rgb * 16 + QRgb(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return PreviewBackground{PreviewBackground::Kind::Colour, qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb))};
}

std::string BackgroundText(const PreviewBackground &background)
{
    switch (background.kind) {
    case PreviewBackground::Kind::Black:
        return "black";
    case PreviewBackground::Kind::Colour: {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(background.colour),
                      qGreen(background.colour), qBlue(background.colour));
        return text;
    }
    case PreviewBackground::Kind::Standard:
        break;
    }
    return "standard";
}

std::string AsStartedValueName(const std::string &section)
{
    return section + "PreviewAsStarted";
}

std::string BackgroundValueName(const std::string &section)
{
    return section + "PreviewBackground";
}

} // namespace velkora
