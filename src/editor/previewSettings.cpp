/*
 * Keeps preview choices in the settings and collects the texts that explain what a preview leaves
 * out. The options of a kind are stored under names built from its language section, while
 * snapping and the grid have one value for all kinds. Readers fall back to defaults where a value
 * is missing or of the wrong type; writers let exceptions through to the caller.
 */
#include "editor/previewSettings.h"

#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "platform/settingsFile.h"
#include "platform/vocabulary.h"
#include "script/resourceLookup.h"

#include <algorithm>

namespace velkora
{

namespace
{

std::string Section(ObjectKind kind)
{
    return Traits(kind).languageSection;
}

} // namespace

std::string HiddenAtStartTag()
{
    return LangString(texts::PreviewHiddenTag);
}

std::string StartsHiddenCause()
{
    return LangString(texts::PreviewStartsHidden);
}

// Options read before a failure keep their stored values; the rest stay at the defaults.
PreviewOptions ReadPreviewOptions(ObjectKind kind)
{
    PreviewOptions options;
    try {
        SettingsFile &settings = Settings();
        if (const std::string name = AsStartedValueName(Section(kind)); settings.ValueExists(name))
            options.asStarted = settings.ReadInteger(name) != 0;
        if (const std::string name = BackgroundValueName(Section(kind)); settings.ValueExists(name))
            options.background =
                ParseBackground(settings.ReadString(name)).value_or(PreviewBackground{});
    } catch (const std::exception &) {
        // A value changed by hand into another type costs only the choice.
    }
    return options;
}

void WritePreviewOptions(ObjectKind kind, const PreviewOptions &options)
{
    SettingsFile &settings = Settings();
    settings.WriteInteger(AsStartedValueName(Section(kind)), options.asStarted ? 1 : 0);
    settings.WriteString(BackgroundValueName(Section(kind)), BackgroundText(options.background));
}

namespace
{

constexpr const char *kSnapName = "SnapWhileDragging";
constexpr const char *kGridName = "GridSize";

// A value changed by hand into another type reads as the default.
int StoredInteger(const char *name, int fallback)
{
    try {
        SettingsFile &settings = Settings();
        return settings.ValueExists(name) ? settings.ReadInteger(name) : fallback;
    } catch (const std::exception &) {
        return fallback;
    }
}

} // namespace

bool SnapEnabled()
{
    // Snapping is on until a value is stored; any number but 0 means on.
    return StoredInteger(kSnapName, 1) != 0;
}

void SetSnapEnabled(bool on)
{
    Settings().WriteInteger(kSnapName, on ? 1 : 0);
}

int GridSize()
{
    const int size = StoredInteger(kGridName, 0);
    // A stored value out of range is dropped, not moved to the nearest end: 300 reads as 0, while
    // SetGridSize(300) stores 256.
    return size >= 0 && size <= MaxGridSize ? size : 0;
}

void SetGridSize(int pixels)
{
    Settings().WriteInteger(kGridName, std::clamp(pixels, 0, MaxGridSize));
}

void LoadBackdropBmap(TGSTCommon *channel, PreviewOptions &options, Causes &causes)
{
    causes.Clear();
    // Cleared before the early return, so a picture from an earlier choice does not outlast a
    // change of background.
    options.bmapPicture.clear();
    if (options.background.kind != PreviewBackground::Kind::Bmap || !channel)
        return;
    const CollectCauses collect(causes);
    options.bmapPicture = LoadedOrTold<TRawBitmap>(
        "Velkora", [&] { return LoadBmap(*channel, options.background.bmap); });
}

void LoadPreviewFont(TGSTCommon &channel, const std::string &name, TFont &font, Causes &causes)
{
    causes.Clear();
    const CollectCauses collect(causes);
    // A load that does not reach `return true` may have filled the font partly, so its pixels are
    // cleared.
    if (!LoadedOrTold<bool>("Velkora", [&] {
            LoadFont(channel, name, font);
            return true;
        }))
        font.pixels.clear();
}

// Checks the entries flagged as integer or real; others and empty texts are skipped. "12" gives no
// cause, "width" gives one with the entry's name and text.
std::vector<std::string> UnresolvedNumberCauses(const TKivValues &values)
{
    std::vector<std::string> causes;
    for (int i = 0; i < values.Count(); ++i) {
        const TkivValue &entry = values.Entry(i);
        // An entry with both flags is checked as an integer.
        const bool integer = entry.TypeFlags & vfInteger;
        if ((!integer && !(entry.TypeFlags & vfReal)) || entry.ValueText.empty())
            continue;
        const bool number = integer ? ParseInt64(entry.ValueText).has_value()
                                    : ParseRealEitherSeparator(entry.ValueText).has_value();
        if (!number)
            causes.push_back(
                LangFormat(texts::PreviewUnresolvedNumber, {entry.ValueName, entry.ValueText}));
    }
    return causes;
}

std::vector<std::string> ShownCauses(bool startsHidden, std::initializer_list<const Causes *> lists)
{
    std::vector<std::string> causes;
    if (startsHidden)
        causes.push_back(StartsHiddenCause());
    for (const Causes *list : lists)
        for (std::string &c : list->Folded())
            causes.push_back(std::move(c));
    return causes;
}

} // namespace velkora
