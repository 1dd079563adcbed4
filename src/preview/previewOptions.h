#pragma once
// How a Text, Panel or View preview is shown: as the game draws the object once
// it is shown, or as it starts; and on which background.
#include "model/rawBitmap.h"

#include <QImage>
#include <QRgb>
#include <QSize>

#include <optional>
#include <string>

namespace velkora
{

struct PreviewBackground {
    enum class Kind { Standard, Black, Colour, Checkerboard, Bmap };
    Kind kind = Kind::Standard;
    QRgb colour = 0;  // for Colour
    std::string bmap; // for Bmap: the BMAP's name in the scripts

    // The colour the preview is filled with: `standard` for Standard, and
    // where a checkerboard or BMAP has no picture.
    QRgb Fill(QRgb standard) const;
    bool operator==(const PreviewBackground &) const = default;
};

// The squares of the checkerboard: 8 pixels, two greys that light and dark
// fonts both stand out from.
inline constexpr int CheckerSquare = 8;
inline constexpr QRgb CheckerLight = 0xff999999u;
inline constexpr QRgb CheckerDark = 0xff666666u;

// The picture a checkerboard or BMAP backdrop gives a preview bitmap of
// `size` (BGR888): the squares from the top left corner, or the BMAP's
// pixels repeated from there (alpha ignored). Null for the other kinds, and
// for a BMAP without pixels.
QImage BackdropPicture(const PreviewBackground &background, const TRawBitmap &bmap, QSize size);

// "standard", "black", "checkerboard", a colour "#rrggbb" or "bmap:NAME";
// words in any case. Nothing for any other text.
std::optional<PreviewBackground> ParseBackground(const std::string &text);
// The text ParseBackground reads back.
std::string BackgroundText(const PreviewBackground &background);

struct PreviewOptions {
    // Follow the object's visible flag: a hidden object shows nothing, as when
    // the game starts. Otherwise it is drawn as the game draws it once shown.
    bool asStarted = false;
    PreviewBackground background;
    // The pixels of a Bmap background, loaded by whoever chose it.
    TRawBitmap bmapPicture;
};

// The settings value names of a kind's options, from its settings section.
std::string AsStartedValueName(const std::string &section);
std::string BackgroundValueName(const std::string &section);

// Whether a visible flag's value text lets the object start shown.
inline bool StartsShown(const std::string &visible)
{
    return visible == "true";
}

} // namespace velkora
