#pragma once
// Following the script while the user types in it: which edits concern an
// editor's object, and whether its definition reads as a whole again.
#include "model/objectKind.h"
#include "script/objectReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkora
{

class TGSTCommon;

// Lines `first` through `last` of the script `file` changed, as the host
// tells with "script:edited" (item "first:last:file").
struct ScriptEdit {
    std::string file;
    int first = 0;
    int last = 0;
    bool operator==(const ScriptEdit &) const = default;
};
std::optional<ScriptEdit> ParseScriptEditItem(std::string_view item);

// The one-based line where `parsed` stops reading as a definition: a
// statement that the "}" cuts off before its ";", a definition that no "}"
// closes, or an IFDEF without its ENDIF. None when it reads whole.
std::optional<int> UnparsedLine(const ParsedDefinition &parsed);

enum class FollowResult {
    NotTouched,  // the edit is elsewhere
    Unchanged,   // the definition reads as it was last seen
    Changed,     // it reads anew: `parsed`
    DoesNotParse, // at `line`
    Gone,        // renamed or deleted
    Moved,       // now in `file`
};
struct FollowCheck {
    FollowResult result = FollowResult::NotTouched;
    std::optional<ParsedDefinition> parsed;
    int line = 0;
    std::string file;
    // Where the definition begins now, when that is known: not after an edit
    // before it, which may have moved it.
    std::optional<int> start;
};

// Where an editor's object was last seen in its script.
struct SeenDefinition {
    std::string file;
    std::string text;
    // The zero-based line of its keyword, when known.
    std::optional<int> line;
};

// What `edit` means for the object `entry` of `kind`. Only a definition
// whose lines the edit touched is read. An edit inside a definition whose
// line is known reads it there, without asking the host to index the script
// anew; others ask the host where it is now.
FollowCheck CheckScriptEdit(TGSTCommon &channel, ObjectKind kind, const std::string &entry,
                            const SeenDefinition &seen, const ScriptEdit &edit);

// The definition of the object `entry` at `line` of `file`, when one of that
// name begins there; DefinitionError as the parser finds it.
std::optional<ParsedDefinition> ReadDefinitionAt(TGSTCommon &channel, ObjectKind kind,
                                                 const std::string &entry,
                                                 const std::string &file, int line);

} // namespace velkora
