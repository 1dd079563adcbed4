/*
 * Moves the values of a panel element to and from text, with a table row choosing the field and
 * its form. FieldScriptText and FieldEntryText share NumberText and differ only in the separator
 * they pass; SetFieldFromScript is the way back for script text. They reach the members through
 * the accessors at the end, of which the integer, text and bitmap ones throw std::logic_error for
 * a field of another form, so a row's form must match its field.
 */
#include "model/elementFields.h"

#include "platform/numberFormat.h"
#include "platform/textCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace velkora
{
namespace
{

using F = ElementField;
using Form = FieldForm;

// A stored 15000 is shown as 1.5. Values beyond 2^53 can lose their last digits, as the division
// is done in double.
std::string FixedText(std::int64_t value, std::optional<char> separator)
{
    const double number = static_cast<double>(value) / static_cast<double>(FixedPointScale);
    return separator ? FormatRealPlain(number, *separator) : FormatReal(number);
}

std::string NumberText(const TPanelSubElement &e, const ElementFieldRow &row,
                       std::optional<char> separator)
{
    // The separator matters for fixed point only; the other forms give the same text with or
    // without it.
    switch (row.form) {
    case Form::Integer:
        return std::to_string(IntField(e, row.field));
    case Form::FixedPoint:
        return FixedText(FixedField(e, row.field), separator);
    case Form::Text:
        return TextField(e, row.field);
    case Form::Bitmap:
        return BitmapField(e, row.field).name;
    case Form::Font:
        return e.font.name;
    }
    return std::string();
}

} // namespace

bool FitsElementForm(const TPanelSubElement &element, std::span<const ElementFieldRow> rows)
{
    // Goes through the ordinary form and looks only at the fields that `rows` lacks. An integer
    // field among them makes the answer false even when it holds 0, because its text is then "0",
    // neither empty nor NULL.
    for (const ElementFieldRow &row : ElementFields(element.elementType)) {
        const bool kept = std::any_of(rows.begin(), rows.end(), [&](const ElementFieldRow &r) {
            return r.field == row.field;
        });
        if (kept)
            continue;
        const std::string text = FieldScriptText(element, row);
        if (!text.empty() && !EqualsNoCase(text, "NULL"))
            return false;
    }
    return true;
}

const ElementFieldRow *FindElementField(std::uint8_t elementType, std::string_view name)
{
    // Compares the characters, case included, so a name in upper case finds nothing.
    for (const ElementFieldRow &row : ElementFields(elementType))
        if (name == row.name)
            return &row;
    return nullptr;
}

std::optional<std::int64_t> ToFixedPoint(double value, TieRounding rounding)
{
    const double scaled = value * static_cast<double>(FixedPointScale);
    // Testing the product also catches a finite value that overflows when scaled. NaN has to stop
    // here, since it would pass both range comparisons below and reach the cast.
    if (!std::isfinite(scaled))
        return std::nullopt;
    // std::round takes ties away from zero: a scaled 2.5 becomes 3 and -2.5 becomes -3.
    double rounded = std::round(scaled);
    if (rounding == TieRounding::ToEven) {
        // scaled - floor(scaled) is exact, so a tie is told for certain.
        const double down = std::floor(scaled);
        const double above = scaled - down;
        // Of the two neighbours of a tie the even one is taken. A scaled 2.5 has down 2 and stays
        // 2; -2.5 has down -3, whose remainder is -1 and not 0, so it becomes -2.
        rounded = above < 0.5                 ? down
                  : above > 0.5               ? down + 1
                  : std::fmod(down, 2.0) == 0 ? down
                                              : down + 1;
    }
    // 2^63 is the first double past the 64-bit range.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        return std::nullopt;
    // The range is tested after rounding, and -2^63 itself passes because the type can hold it.
    return static_cast<std::int64_t>(rounded);
}

std::int32_t IntOrDefault(std::string_view text, std::int32_t fallback)
{
    return ParseInt32(text).value_or(fallback);
}

std::string FieldScriptText(const TPanelSubElement &element, const ElementFieldRow &row)
{
    return NumberText(element, row, '.');
}

std::string FieldEntryText(const TPanelSubElement &element, const ElementFieldRow &row)
{
    return NumberText(element, row, std::nullopt);
}

void SetFieldFromScript(TPanelSubElement &element, const ElementFieldRow &row,
                        const std::string &text)
{
    switch (row.form) {
    case Form::Integer:
        SetIntField(element, row.field, IntOrDefault(text, 0));
        break;
    case Form::FixedPoint: {
        const std::optional<double> value = ParseReal(text, '.');
        // The text 1.25 is stored as 12500. Unreadable text and a value past the range both end as
        // 0.
        SetFixedField(element, row.field,
                      value ? ToFixedPoint(*value, TieRounding::ToEven).value_or(0) : 0);
        break;
    }
    case Form::Text:
        TextField(element, row.field) = text;
        break;
    case Form::Bitmap:
        BitmapField(element, row.field).name = text;
        break;
    case Form::Font:
        element.font.name = text;
        break;
    }
}

std::int64_t FixedField(const TPanelSubElement &e, ElementField field)
{
    // Fixed Len covers the bytes of the integers 0 and 1, fixed Factor those from integer 2 on. A
    // field other than Len is taken as Factor, without a throw.
    return field == F::Len ? e.fixedLen() : e.fixedFactor();
}

void SetFixedField(TPanelSubElement &e, ElementField field, std::int64_t value)
{
    if (field == F::Len)
        e.setFixedLen(value);
    else
        e.setFixedFactor(value);
}

std::int32_t IntField(const TPanelSubElement &e, ElementField field)
{
    // Len and Dx read the same four bytes, and so do Min, Factor and Dy. Which name has a meaning
    // depends on the element's type.
    switch (field) {
    case F::X:
        return e.x;
    case F::Y:
        return e.y;
    case F::Len:
        return e.len();
    case F::Min:
        return e.min();
    case F::Max:
        return e.max();
    case F::Factor:
        return e.factor();
    case F::Dx:
        return e.dx();
    case F::Dy:
        return e.dy();
    default:
        throw std::logic_error("not an integer field");
    }
}

void SetIntField(TPanelSubElement &e, ElementField field, std::int32_t value)
{
    // Because of the shared bytes, setting Min also changes what Factor and Dy read, and setting
    // Len changes Dx. X and Y are members of their own.
    switch (field) {
    case F::X:
        e.x = value;
        break;
    case F::Y:
        e.y = value;
        break;
    case F::Len:
        e.setLen(value);
        break;
    case F::Min:
        e.setMin(value);
        break;
    case F::Max:
        e.setMax(value);
        break;
    case F::Factor:
        e.setFactor(value);
        break;
    case F::Dx:
        e.setDx(value);
        break;
    case F::Dy:
        e.setDy(value);
        break;
    default:
        throw std::logic_error("not an integer field");
    }
}

std::string &TextField(TPanelSubElement &e, ElementField field)
{
    // The reference points into the element, so writing through it changes the element, and it
    // must not outlive it.
    switch (field) {
    case F::FunctionOn:
        return e.functionon;
    case F::FunctionOff:
        return e.functionoff;
    case F::FunctionOver:
        return e.functionover;
    case F::Var:
        return e.var;
    case F::VarX:
        return e.varx;
    case F::VarY:
        return e.vary;
    default:
        throw std::logic_error("not a text field");
    }
}

TBmap &BitmapField(TPanelSubElement &e, ElementField field)
{
    switch (field) {
    case F::BmapOn:
        return e.bmapon;
    case F::BmapOff:
        return e.bmapoff;
    case F::BmapOver:
        return e.bmapover;
    case F::Bmap:
        return e.bmap;
    default:
        throw std::logic_error("not a bitmap field");
    }
}

const std::string &TextField(const TPanelSubElement &e, ElementField field)
{
    // The cast picks the overload above; without it this function would call itself for ever.
    // Nothing is written through it, and the result is const again.
    return TextField(const_cast<TPanelSubElement &>(e), field);
}

const TBmap &BitmapField(const TPanelSubElement &e, ElementField field)
{
    return BitmapField(const_cast<TPanelSubElement &>(e), field);
}

} // namespace velkora
