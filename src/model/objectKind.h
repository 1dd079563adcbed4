#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velkora
{

// Selects an editor's list, its settings value names and its language section.
enum class ObjectKind : uint8_t { Text = 0, Panel = 1, View = 2 };

inline constexpr std::size_t KindCount = 3;
inline constexpr std::array<ObjectKind, KindCount> AllKinds = {ObjectKind::Text, ObjectKind::Panel,
                                                               ObjectKind::View};

// The order of the editors' items in the host's tools tree, and the order in
// which the editors reopen and record whether they were open.
inline constexpr std::array<ObjectKind, KindCount> ToolOrder = {ObjectKind::Panel, ObjectKind::View,
                                                                ObjectKind::Text};
inline constexpr std::array<ObjectKind, KindCount> ReopenOrder = {
    ObjectKind::Text, ObjectKind::View, ObjectKind::Panel};

// What sets the kinds apart wherever a name or word differs by kind.
struct KindTraits {
    ObjectKind kind;
    // The host's kind word, with which the plug-in asks for its objects and
    // which opens a definition of the kind in a script.
    const char *word;
    // The writer's block keyword, with the blank before the name.
    const char *blockKeyword;
    // The language file's section of the editor.
    const char *languageSection;
    // The settings values of the editor's inner size and frame place; the View
    // editor reads its values under names spelled differently from those it
    // writes (the settings compare names without regard to case).
    const char *writeSizeName;
    const char *writePosName;
    const char *readSizeName;
    const char *readPosName;
    const char *autostartReadName;
    const char *autostartWriteName;
    // The editor's item in the host's tools tree.
    const char *toolItem;
};

inline const KindTraits &Traits(ObjectKind kind)
{
    static constexpr KindTraits traits[KindCount] = {
        {ObjectKind::Text, "text", "TEXT ", "Texteditor", "TexteditorSize", "TexteditorPos",
         "TexteditorSize", "TexteditorPos", "TexteditorAutostart", "TexteditorAutoStart",
         "VelkoraTexteditor"},
        {ObjectKind::Panel, "panel", "PANEL ", "Paneleditor", "PaneleditorSize", "PaneleditorPos",
         "PaneleditorSize", "PaneleditorPos", "PaneleditorAutostart", "PaneleditorAutoStart",
         "VelkoraPaneleditor"},
        {ObjectKind::View, "view", "VIEW ", "Vieweditor", "VieweditorSize", "VieweditorPos",
         "vieweditorSize", "vieweditorPos", "VieweditorAutostart", "VieweditorAutoStart",
         "VelkoraVieweditor"},
    };
    const auto index = static_cast<unsigned>(kind);
    return traits[index < KindCount ? index : 0];
}

// The kind whose word is exactly `word`; none for any other text.
inline std::optional<ObjectKind> KindOfWord(std::string_view word)
{
    for (ObjectKind kind : AllKinds)
        if (word == Traits(kind).word)
            return kind;
    return std::nullopt;
}

} // namespace velkora
