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
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// Where a property of the panel lives in its record: a name, a number or a
// flag; nowhere outside the panel set.
using RecordMember = std::variant<std::monostate, std::string TPanelProperties::*,
                                  ScriptNumber TPanelProperties::*, PanelFlag>;
inline bool InRecord(const RecordMember &member)
{
    return !std::holds_alternative<std::monostate>(member);
}
// A member as its entry shows it and a script writes it (a flag as "true" or
// "false"), and the member set from such a text.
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
struct PropertySet {
    std::vector<PropertyRow> plain;
    PropertyRow group;
    std::vector<PropertyRow> flags;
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
// The row of a statement of the panel's own (a row before the flags group or
// the group itself; letter case ignored), or null.
const PropertyRow *FindPanelStatement(std::string_view name);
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
