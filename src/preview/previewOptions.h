#pragma once
// How a Text, Panel or View preview is shown: as the game draws the object once
// it is shown, or as it starts; and on which background.
#include <QRgb>

#include <optional>
#include <string>

namespace velkora
{

struct PreviewBackground {
    enum class Kind { Standard, Black, Colour };
    Kind kind = Kind::Standard;
    QRgb colour = 0; // for Colour

    // The colour the preview is filled with; `standard` for Standard.
    QRgb Fill(QRgb standard) const;
    bool operator==(const PreviewBackground &) const = default;
};

// "standard", "black" or a colour "#rrggbb"; letters in any case. Nothing for
// any other text.
std::optional<PreviewBackground> ParseBackground(const std::string &text);
// The text ParseBackground reads back.
std::string BackgroundText(const PreviewBackground &background);

struct PreviewOptions {
    // Follow the object's visible flag: a hidden object shows nothing, as when
    // the game starts. Otherwise it is drawn as the game draws it once shown.
    bool asStarted = false;
    PreviewBackground background;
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
