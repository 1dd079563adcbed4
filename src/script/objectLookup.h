#pragma once
// Lookups on the host's element list: the names of a kind's objects, choice
// lists, where a file that a script names lies, and the refresh of an editor's
// lists. Every lookup empties the channel's Items first and leaves the host's
// answer there.
#include "model/editorModel.h"
#include "model/kivValues.h"
#include "model/objectKind.h"
#include "platform/hostChannel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora
{

struct TKivValues;

// A choice list: names of at most 75 characters, the last one "NULL".
using TStringArray = std::vector<std::string>;

inline constexpr std::size_t MaxChoiceNameLength = 75;

// Removes Items[first..last]; a last of -1 means up to the end. Positions past
// the end are ignored.
void DropElements(TGSTCommon &channel, int first, int last);

// The names of every object of `kind` in the host's order, duplicates kept,
// then "NULL". "font" also lists the "fnt" objects, after the "font" ones.
std::vector<std::string> ObjectNames(TGSTCommon &channel, const std::string &kind);
// The same, each name cut to 75 characters.
TStringArray ObjectChoices(TGSTCommon &channel, const std::string &kind);
// ObjectChoices as it was at its first use since the channel's last Refresh,
// one list shared by every entry that shows it.
TChoiceList CachedObjectChoices(TGSTCommon &channel, const std::string &kind);

// A full name for a file that a script names: under the project folder, else
// under each PATH folder of the scripts (on its own, then under the project
// folder). `name` unchanged when nothing exists. Items is left as it was.
// `searched`, when given, receives each folder looked in, in order.
std::string LocateFile(TGSTCommon &channel, const std::string &name,
                       std::vector<std::string> *searched = nullptr);

// The host re-reads its lists; returns the editor's new chooser items (the
// objects of its kind, then "NULL") and renews the choice lists of the entries
// now in `list`, each found by its name among the kind's properties. Cursor
// and preview are the caller's.
std::vector<std::string> RefreshObjectLists(TGSTCommon &channel, ObjectKind kind, TKivValues &list);

// The entries of a Text's string property: names of STRING objects and
// quoted literals ("Start"), split at the commas outside quotes, each trimmed.
std::vector<std::string> StringEntries(const std::string &names);
// A literal entry's text without its quotes; nullopt for a name.
std::optional<std::string> StringLiteral(const std::string &entry);
// How many entries of `names` a Text shows: its strings value, or every
// entry when the value is empty (no strings statement).
int ShownStringCount(const std::string &names, const std::string &strings);

// Where a name of a bitmap, font or string leads through the DEFINEs the
// host reports under the kind word "define": "DEFINE menu_font,
// standard_font;" makes menu_font another name for standard_font.
struct AliasChain {
    std::string name;               // the name to look up: the last of the chain
    std::vector<std::string> names; // the name asked for, then each it stands for
    bool circle = false;            // the chain came back to a name of it
};
// Follows `name`'s DEFINEs; Items is emptied. A host that reports no DEFINE
// leaves every name as it is.
AliasChain ResolveAlias(TGSTCommon &channel, const std::string &name);
// How a lookup's message names what it looked for: "menu_font", or
// "menu_font (another name for standard_font)".
std::string AliasSubject(const AliasChain &alias);
// The message for a chain that runs in a circle: `what` is "BMAP", "Font" or
// "String".
std::string AliasCircleText(const std::string &what, const AliasChain &alias);
// The name a DEFINE's definition text gives (", standard_font;"), or empty
// when it gives a value instead (a number, a list, nothing).
std::string DefineTarget(std::string_view definition);

// Script text split at CR LF, a lone CR and a lone LF; no piece after a
// final line end.
std::vector<std::string> SplitLines(const std::string &text);
// How many "#58" of the active script's name are read as ":" before the
// second comparison: the reader and string loading take only the first, bitmap
// loading every one.
enum class EscapedColons { First, Every };

// Whether an element's file is the active script, whose name the host may
// give with ":" written as "#58".
bool IsActiveScriptFile(const std::string &fileName, const std::string &activeScript,
                        EscapedColons colons = EscapedColons::First);

} // namespace velkora
