#pragma once
// The dialog that composes a Text's string list, lent by the window so that
// the rules need no widgets: it is given the current list and returns the one
// chosen, or nullopt when the user cancels. Without one nothing is chosen.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace velkora
{

class TGSTCommon;

using StringComposer =
    std::function<std::optional<std::string>(TGSTCommon *channel, const std::string &current)>;

inline StringComposer &StringComposerSlot()
{
    static StringComposer composer;
    return composer;
}

inline void SetStringComposer(StringComposer composer)
{
    StringComposerSlot() = std::move(composer);
}

inline std::optional<std::string> ComposeStrings(TGSTCommon *channel, const std::string &current)
{
    const StringComposer &composer = StringComposerSlot();
    return composer ? composer(channel, current) : std::nullopt;
}

} // namespace velkora
