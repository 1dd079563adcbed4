#pragma once
// One table of each panel element type's fields, in script order: what the
// property sets show, the edit rules carry back, a new element starts with,
// the reader reads and the writer writes. Also the two number conversions
// the fields need, each with its rounding named.
#include "model/editorModel.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkora
{

// The kinds of value-list entries.
enum TPropertyKind : std::uint8_t {
    pkInteger = 0,
    pkText = 1,
    pkBoolean = 2,
    pkFontRef = 3,
    pkBmapRef = 4,
    pkDataviewRef = 5,
    pkReal = 7,
    pkFlagGroup = 8,
    pkColour = 9,
    pkStringRef = 10,
    pkEntityRef = 11,
    pkViewRef = 12,
    pkFunctionRef = 13,
    pkVarRef = 14,
};

enum class ElementField {
    X,
    Y,
    BmapOn,
    BmapOff,
    BmapOver,
    FunctionOn,
    FunctionOff,
    FunctionOver,
    Len, // fixed-point for digits
    Bmap,
    Min,
    Max,
    Factor, // fixed-point for digits
    Var,
    Dx,
    Dy,
    VarX,
    VarY,
    Font,
};

// How an element holds a field.
enum class FieldForm : std::uint8_t { Integer, FixedPoint, Text, Bitmap, Font };

struct ElementFieldRow {
    ElementField field;
    const char *name; // the value-list entry, lower case
    FieldForm form;
    TPropertyKind kind;      // the entry's kind
    const char *defaultText; // the entry's default
    const char *startText;   // what a new element starts with, as script text
};

// The fields of `elementType` in script order, which is also the value
// list's order after the element's name (the writer's comment after the
// last argument); from the element-type table. Empty for a type it lacks.
std::span<const ElementFieldRow> ElementFields(std::uint8_t elementType);
// Older statement forms that scripts still write, told from the ordinary one
// by how many arguments they have: a BUTTON of six is x, y, bmapon, bmapoff,
// functionon, functionoff, with no "over" state. The fields of the older form
// of `elementType` with `arguments` arguments, in script order; empty when
// that count is the ordinary form.
std::span<const ElementFieldRow> OlderElementFields(std::uint8_t elementType,
                                                    std::size_t arguments);
// Whether `element` says nothing in the fields that `rows` (a form of its
// type) leaves out: each is empty or "NULL", so writing it in that form loses
// nothing.
bool FitsElementForm(const TPanelSubElement &element, std::span<const ElementFieldRow> rows);
// The row of the field whose entry is `name` (lower case), or null.
const ElementFieldRow *FindElementField(std::uint8_t elementType, std::string_view name);

// How a number's ties round when it becomes fixed point: script text rounds
// them to even, what the user enters away from zero.
enum class TieRounding { ToEven, AwayFromZero };
// value × FixedPointScale, rounded; nullopt past the 64-bit range.
std::optional<std::int64_t> ToFixedPoint(double value, TieRounding rounding);

// `text` as ParseInt32 reads it, `fallback` when it is no integer.
std::int32_t IntOrDefault(std::string_view text, std::int32_t fallback);

// A field as script text: numbers in decimal, fixed point with "." whatever
// the locale (a "," would split the argument list), names as they stand.
std::string FieldScriptText(const TPanelSubElement &element, const ElementFieldRow &row);
// A field as its value-list entry shows it: fixed point in the locale.
std::string FieldEntryText(const TPanelSubElement &element, const ElementFieldRow &row);
// Sets a field from script text: a number that is not one (or out of range)
// gives 0, fixed point read with "." and its ties to even; a bitmap or font
// gets its name only (the pixels come with loading).
void SetFieldFromScript(TPanelSubElement &element, const ElementFieldRow &row,
                        const std::string &text);
// The fixed-point and integer fields themselves.
std::int64_t FixedField(const TPanelSubElement &element, ElementField field);
void SetFixedField(TPanelSubElement &element, ElementField field, std::int64_t value);
std::int32_t IntField(const TPanelSubElement &element, ElementField field);
void SetIntField(TPanelSubElement &element, ElementField field, std::int32_t value);
// The text, bitmap and font fields.
std::string &TextField(TPanelSubElement &element, ElementField field);
const std::string &TextField(const TPanelSubElement &element, ElementField field);
TBmap &BitmapField(TPanelSubElement &element, ElementField field);
const TBmap &BitmapField(const TPanelSubElement &element, ElementField field);

} // namespace velkora
