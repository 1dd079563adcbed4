#pragma once
// Writing an editor's object into its script as the user edits: only what
// differs from the definition there, as one undo step of the script's
// control, with the caret and the view left where the user had them.
#include "model/objectKind.h"

#include <optional>
#include <string>

namespace velkora
{

class TGSTCommon;

enum class LiveWriteResult {
    Written,
    Unchanged,    // the script holds the text already
    Gone,         // the host knows no such object
    NotActive,    // its script is not the active one: `file`
    DoesNotParse, // the definition there does not read whole, at `line`
};
struct LiveWrite {
    LiveWriteResult result = LiveWriteResult::Unchanged;
    std::string file;
    int line = 0;
    // The definition as the script holds it afterwards, and where.
    std::string definition;
    std::optional<int> start;
};

// Puts `text`, the object `entry` of `kind` as the writer formats it, over
// its definition in the active script: the one at `line` of `file` when it
// is still there, else wherever the host says it is now.
LiveWrite WriteIntoDefinition(TGSTCommon &channel, ObjectKind kind, const std::string &entry,
                              const std::string &text, const std::string &file = {},
                              std::optional<int> line = std::nullopt);

} // namespace velkora
