#pragma once
// What the editors offer, as tables: the property sets of a Text, a View and
// a panel (with the panel record's member of each row), and the panel's
// element types with their words, fields, pictures and texts. The property
// sets, the edit rules, the reader, the writer and the lists' refresh all
// read them, so a new property is one row and a new element type one row.
#include "model/editorModel.h"
#include "model/elementFields.h"
#include "platform/language.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velkora
{

// Edition masks of the version conditions (bit n: edition n).
inline constexpr std::uint16_t edAlways = 0xFFFF;
inline constexpr std::uint16_t edA6Up = 0x7F80;
inline constexpr std::uint16_t edA5Up = 0x7FF8;
inline constexpr std::uint16_t edA5NotStaUp = 0x7FF0;
inline constexpr std::uint16_t edA5ProA6NotStaUp = 0x7F40;
inline constexpr std::uint16_t edA5Only = 0x0078;
inline constexpr std::uint16_t edA5NotSta = 0x0070;
inline constexpr std::uint16_t edA4A5 = 0x007F;
inline constexpr std::uint16_t edPro = 0x4444;
inline constexpr std::uint16_t edProA5Up = 0x4440;

// The value list's type flags of an entry of `kind`.
std::uint8_t PropertyTypeFlags(TPropertyKind kind);
// The kind word whose objects make the choice list of an entry of `kind`,
// empty for none.
std::string ChoiceKindOf(TPropertyKind kind);

// Where a property lives in its object's record: a name, a number or a flag
// of the panel, the Text or the View; nowhere for an element's entry.
using RecordMember =
    std::variant<std::monostate, std::string TPanelProperties::*, ScriptNumber TPanelProperties::*,
                 PanelFlag, std::string TTextProperties::*, ScriptNumber TTextProperties::*,
                 TextFlag, std::string TViewProperties::*, ScriptNumber TViewProperties::*,
                 ScriptReal TViewProperties::*, ViewFlag>;
inline bool InRecord(const RecordMember &member)
{
    return !std::holds_alternative<std::monostate>(member);
}
// A member as its entry shows it and a script writes it (a flag as "true" or
// "false"), and the member set from such a text; a member of another record
// than the one given reads as empty and is not set.
std::string RecordText(const EditorModel &model, const RecordMember &member);
void SetRecordText(EditorModel &model, const RecordMember &member, std::string_view text);
std::string RecordText(const TPanelProperties &record, const RecordMember &member);
void SetRecordText(TPanelProperties &record, const RecordMember &member, std::string_view text);

// One property of a set. `value` is what a new object has, null for the
// default; `member` is the panel record's field.
struct PropertyRow {
    const char *name; // as shown before the case option
    TPropertyKind kind;
    const char *defaultText;
    const char *value;
    std::uint16_t editions;
    RecordMember member = {};
};

// The entries before the flags group, the group, and its children (booleans).
// The first plain row is the object's name.
struct PropertySet {
    std::vector<PropertyRow> plain;
    PropertyRow group;
    std::vector<PropertyRow> flags;
    // Whether the object holds elements; only then does a definition's
    // statement that is no property of the set stay apart from the properties.
    bool elements = false;
    // Whether the flags statement is kept as written; else it shows the
    // names of the flags it sets, in the rows' order.
    bool flagsAsWritten = false;
    // Older names of a statement and the row's name they stand for.
    std::vector<std::pair<const char *, const char *>> olderNames = {};
};

const PropertySet &TextPropertySet();
const PropertySet &ViewPropertySet();
const PropertySet &PanelPropertySet();
const PropertySet &PropertySetOf(ObjectKind kind);

// The row of `kind`'s set named `name` (letter case ignored) whatever the
// edition, or null; in a panel editor the elements' entries count too (an
// element field has no record member).
struct FoundProperty {
    TPropertyKind kind;
    RecordMember member;
};
std::optional<FoundProperty> FindProperty(ObjectKind kind, std::string_view name);
// The row of a statement of the object's own in `set` (a row before the
// flags group or the group itself; letter case ignored), or null.
const PropertyRow *FindStatement(const PropertySet &set, std::string_view name);
const PropertyRow *FindPanelStatement(std::string_view name);
// The row's name for which `key` (lower case) is an older name, else `key`.
std::string CurrentName(const PropertySet &set, const std::string &key);

// The record of `kind` as a new object has it (`asNew`) or as it stands
// before a definition is read: its flags off, the rest at their defaults.
void ResetRecord(EditorModel &model, ObjectKind kind, bool asNew);
// The flags of `kind`'s record follow the names `lowerText` holds.
void SetRecordFlags(EditorModel &model, ObjectKind kind, std::string_view lowerText);
// The names of the flags of `set` that `text` holds (letter case ignored), as
// shown (the case option applied), joined by ", ".
std::string FlagNamesIn(const PropertySet &set, std::string_view text);
// The rows of `set` the edition has, in the value list's order: the plain
// rows, then the group, then its flags.
void ForEachEditionRow(const PropertySet &set, const std::function<void(const PropertyRow &)> &f);
// Whether an entry of some element type is called `name` (lower case).
bool AnyElementHasEntry(std::string_view name);

// One panel element type as an add button makes it and a script writes it.
// The rows stand in the order of the add buttons' tags.
struct ElementTypeRow {
    std::uint8_t elementType;
    std::uint8_t vertical;
    const char *word;    // in a script, lower case; not translated
    const char *keyword; // as the writer writes it, before the case option
    std::span<const ElementFieldRow> fields;
    // An older statement form, told by its number of arguments; empty for none.
    std::span<const ElementFieldRow> olderFields;
    int picture; // in the element selector and on the add button
    // The name prompt and the add button's tooltip.
    const LangText &prompt;
    const LangText &hint;
};

std::span<const ElementTypeRow> ElementTypes();
// The row of add button `tag`, or null for a tag that belongs to no button.
const ElementTypeRow *ElementTypeOfTag(int tag);
// The row of an element's type and orientation, or null.
const ElementTypeRow *ElementTypeOf(std::uint8_t elementType, bool vertical);
const ElementTypeRow *ElementTypeOf(const TPanelSubElement &element);
// The row whose script word is `word` (lower case), or null.
const ElementTypeRow *ElementTypeOfWord(std::string_view word);

} // namespace velkora
