#include "model/propertyTables.h"

#include "model/kivValues.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"

#include <algorithm>
#include <iterator>

namespace velkora
{
namespace
{

using F = ElementField;
using Form = FieldForm;
using P = TPanelProperties;

constexpr ElementFieldRow Button[] = {
    {F::X, "x", Form::Integer, pkInteger, "0", "0"},
    {F::Y, "y", Form::Integer, pkInteger, "0", "0"},
    {F::BmapOn, "bmapon", Form::Bitmap, pkBmapRef, "NULL", "NULL"},
    {F::BmapOff, "bmapoff", Form::Bitmap, pkBmapRef, "NULL", "NULL"},
    {F::BmapOver, "bmapover", Form::Bitmap, pkBmapRef, "NULL", "NULL"},
    {F::FunctionOn, "functionon", Form::Text, pkFunctionRef, "NULL", "NULL"},
    {F::FunctionOff, "functionoff", Form::Text, pkFunctionRef, "NULL", "NULL"},
    {F::FunctionOver, "functionover", Form::Text, pkFunctionRef, "NULL", "NULL"},
};
// A BUTTON of six arguments has no "over" state.
constexpr ElementFieldRow ButtonWithoutOver[] = {Button[0], Button[1], Button[2],
                                                 Button[3], Button[5], Button[6]};
// A new slider or bar has no bitmap name at all, not "NULL".
constexpr ElementFieldRow Slider[] = {
    {F::X, "x", Form::Integer, pkInteger, "0", "0"},
    {F::Y, "y", Form::Integer, pkInteger, "0", "0"},
    {F::Len, "len", Form::Integer, pkInteger, "0", "20"},
    {F::Bmap, "bmap", Form::Bitmap, pkBmapRef, "NULL", ""},
    {F::Min, "min", Form::Integer, pkInteger, "0", "0"},
    {F::Max, "max", Form::Integer, pkInteger, "0", "100"},
    {F::Var, "var", Form::Text, pkVarRef, "NULL", "NULL"},
};
constexpr ElementFieldRow Bar[] = {
    {F::X, "x", Form::Integer, pkInteger, "0", "0"},
    {F::Y, "y", Form::Integer, pkInteger, "0", "0"},
    {F::Len, "len", Form::Integer, pkInteger, "0", "20"},
    {F::Bmap, "bmap", Form::Bitmap, pkBmapRef, "NULL", ""},
    {F::Factor, "factor", Form::Integer, pkInteger, "0", "1"},
    {F::Var, "var", Form::Text, pkVarRef, "NULL", "NULL"},
};
constexpr ElementFieldRow Window[] = {
    {F::X, "x", Form::Integer, pkInteger, "0", "0"},
    {F::Y, "y", Form::Integer, pkInteger, "0", "0"},
    {F::Dx, "dx", Form::Integer, pkInteger, "0", "20"},
    {F::Dy, "dy", Form::Integer, pkInteger, "0", "20"},
    {F::Bmap, "bmap", Form::Bitmap, pkBmapRef, "NULL", "NULL"},
    {F::VarX, "varx", Form::Text, pkVarRef, "NULL", "NULL"},
    {F::VarY, "vary", Form::Text, pkVarRef, "NULL", "NULL"},
};
constexpr ElementFieldRow Digits[] = {
    {F::X, "x", Form::Integer, pkInteger, "0", "0"},
    {F::Y, "y", Form::Integer, pkInteger, "0", "0"},
    {F::Len, "len", Form::FixedPoint, pkReal, "0", "1"},
    {F::Font, "font", Form::Font, pkFontRef, "NULL", "NULL"},
    {F::Factor, "factor", Form::FixedPoint, pkReal, "0", "1"},
    {F::Var, "var", Form::Text, pkVarRef, "NULL", "NULL"},
};

constexpr std::span<const ElementFieldRow> NoOlderForm;

// A window asks with a prompt of its own: the button's prompt names a button.
constexpr ElementTypeRow ElementTypeRows[] = {
    {etButton, 0, "button", "BUTTON", Button, ButtonWithoutOver, 1, texts::PaneleditorNewButton,
     texts::PaneleditorAddButtonHint},
    {etDigits, 0, "digits", "DIGITS", Digits, NoOlderForm, 2, texts::PaneleditorNewDigit,
     texts::PaneleditorAddDigitHint},
    {etWindow, 0, "window", "WINDOW", Window, NoOlderForm, 3, texts::PaneleditorNewWindow,
     texts::PaneleditorAddWindowHint},
    {etBar, 0, "hbar", "HBAR", Bar, NoOlderForm, 4, texts::PaneleditorNewHBar,
     texts::PaneleditorAddHBarHint},
    {etBar, 1, "vbar", "VBAR", Bar, NoOlderForm, 5, texts::PaneleditorNewVBar,
     texts::PaneleditorAddVBarHint},
    {etSlider, 0, "hslider", "HSLIDER", Slider, NoOlderForm, 6, texts::PaneleditorNewHSlider,
     texts::PaneleditorAddHSliderHint},
    {etSlider, 1, "vslider", "VSLIDER", Slider, NoOlderForm, 7, texts::PaneleditorNewVSlider,
     texts::PaneleditorAddVSliderHint},
};

bool InSet(const PropertySet &set, std::string_view name, std::optional<FoundProperty> &found)
{
    const auto match = [&](const PropertyRow &row) {
        if (!EqualsNoCase(row.name, name))
            return false;
        found = FoundProperty{row.kind, row.member};
        return true;
    };
    return std::any_of(set.plain.begin(), set.plain.end(), match) || match(set.group) ||
           std::any_of(set.flags.begin(), set.flags.end(), match);
}

} // namespace

ScriptNumber ScriptNumber::FromText(std::string_view text)
{
    ScriptNumber n;
    n.number_ = ParseInt32(text);
    if (!n.number_ || std::to_string(*n.number_) != text)
        n.written_ = std::string(text);
    return n;
}

std::string ScriptNumber::Text() const
{
    return number_ && written_.empty() ? std::to_string(*number_) : written_;
}

std::string RecordText(const TPanelProperties &record, const RecordMember &member)
{
    struct {
        const TPanelProperties &p;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::string TPanelProperties::*m) const { return p.*m; }
        std::string operator()(ScriptNumber TPanelProperties::*m) const { return (p.*m).Text(); }
        std::string operator()(PanelFlag f) const { return p.Has(f) ? "true" : "false"; }
    } text{record};
    return std::visit(text, member);
}

void SetRecordText(TPanelProperties &record, const RecordMember &member, std::string_view text)
{
    struct {
        TPanelProperties &p;
        std::string_view text;
        void operator()(std::monostate) const {}
        void operator()(std::string TPanelProperties::*m) const { p.*m = std::string(text); }
        void operator()(ScriptNumber TPanelProperties::*m) const
        {
            p.*m = ScriptNumber::FromText(text);
        }
        void operator()(PanelFlag f) const { p.Set(f, text == "true"); }
    } set{record, text};
    std::visit(set, member);
}

std::uint8_t PropertyTypeFlags(TPropertyKind kind)
{
    switch (kind) {
    case pkInteger:
        return vfInteger;
    case pkText:
        return vfString;
    case pkBoolean:
        return vfBoolean;
    case pkFontRef:
    case pkBmapRef:
    case pkDataviewRef:
    case pkEntityRef:
    case pkViewRef:
    case pkFunctionRef:
    case pkVarRef:
        return vfString | vfChoice;
    case pkReal:
        return vfReal;
    case pkFlagGroup:
        return vfString | vfGroup;
    case pkColour:
        return vfInteger | vfComplex;
    case pkStringRef:
        return vfString | vfComplex;
    }
    return 0;
}

std::string ChoiceKindOf(TPropertyKind kind)
{
    switch (kind) {
    case pkFontRef:
        return "font";
    case pkBmapRef:
        return "bmap";
    case pkDataviewRef:
        return "dataview";
    case pkEntityRef:
        return "entity";
    case pkViewRef:
        return "view";
    case pkFunctionRef:
        return "function";
    case pkVarRef:
        return "var";
    default:
        return std::string();
    }
}

const PropertySet &TextPropertySet()
{
    static const PropertySet set{
        {
            {"name", pkText, "NoNameText", nullptr, edAlways},
            {"layer", pkInteger, "0", nullptr, edAlways},
            {"pos_x", pkInteger, "0", nullptr, edAlways},
            {"pos_y", pkInteger, "0", nullptr, edAlways},
            {"size_y", pkInteger, "0", nullptr, edAlways},
            {"offset_y", pkInteger, "0", nullptr, edAlways},
            // Empty: a text without a strings statement shows every string it names.
            {"strings", pkInteger, "", nullptr, edAlways},
            {"string", pkStringRef, "", nullptr, edAlways},
            {"font", pkFontRef, "NULL", nullptr, edAlways},
            // Consecutive, in this order: the colour dialog finds red from any of them.
            {"red", pkColour, "0", nullptr, edA6Up},
            {"green", pkColour, "0", nullptr, edA6Up},
            {"blue", pkColour, "0", nullptr, edA6Up},
            {"dataview", pkDataviewRef, "NULL", nullptr, edPro},
            {"viewpos", pkInteger, "0", nullptr, edPro},
            {"alpha", pkInteger, "100", nullptr, edA5NotStaUp},
        },
        {"flags", pkFlagGroup, "", "visible", edAlways},
        {
            {"visible", pkBoolean, "false", "true", edAlways},
            {"center_x", pkBoolean, "false", nullptr, edAlways},
            {"center_y", pkBoolean, "false", nullptr, edAlways},
            {"condensed", pkBoolean, "false", nullptr, edAlways},
            {"narrow", pkBoolean, "false", nullptr, edAlways},
            {"transparent", pkBoolean, "false", nullptr, edAlways},
        },
    };
    return set;
}

const PropertySet &ViewPropertySet()
{
    static const PropertySet set{
        {
            {"name", pkText, "NoNameView", nullptr, edAlways},
            {"layer", pkInteger, "0", nullptr, edAlways},
            {"pos_x", pkInteger, "0", nullptr, edAlways},
            {"pos_y", pkInteger, "0", nullptr, edAlways},
            {"size_x", pkInteger, "0", nullptr, edAlways},
            {"size_y", pkInteger, "0", nullptr, edAlways},
            {"clip_near", pkInteger, "15", nullptr, edA6Up},
            {"clip_far", pkInteger, "50000", nullptr, edA6Up},
            {"arc", pkInteger, "60", nullptr, edAlways},
            {"aspect", pkReal, "1", nullptr, edAlways},
            {"offset_x", pkInteger, "0", nullptr, edA5Only},
            {"offset_y", pkInteger, "0", nullptr, edA5Only},
            {"ambient", pkInteger, "0", nullptr, edAlways},
            {"fog", pkReal, "50", nullptr, edAlways},
            {"fog_start", pkReal, "0", nullptr, edA6Up},
            {"fog_end", pkReal, "0", nullptr, edA6Up},
            {"alpha", pkInteger, "0", nullptr, edA5ProA6NotStaUp},
            {"diameter", pkInteger, "0", nullptr, edA4A5},
            {"genius", pkEntityRef, "NULL", nullptr, edAlways},
            {"portal", pkViewRef, "NULL", nullptr, edProA5Up},
        },
        {"flags", pkFlagGroup, "", "visible", edAlways},
        {
            {"visible", pkBoolean, "false", "true", edAlways},
            {"audible", pkBoolean, "false", nullptr, edA5Up},
            {"transparent", pkBoolean, "false", nullptr, edProA5Up},
            {"portalclip", pkBoolean, "false", nullptr, edProA5Up},
            {"noshadow", pkBoolean, "false", nullptr, edA5Up},
            {"noparticle", pkBoolean, "false", nullptr, edA5Up},
        },
    };
    return set;
}

// The entry defaults decide what is written; the record starts from `value`
// (a new panel) or, before a definition is read, from the defaults for its
// flags and from `value` for the rest.
const PropertySet &PanelPropertySet()
{
    static const PropertySet set{
        {
            // Without a default, so the name is always written.
            {"name", pkText, "", "NoNamePanel", edAlways, &P::name},
            {"bmap", pkBmapRef, "NULL", nullptr, edAlways, &P::bmap},
            {"layer", pkInteger, "0", nullptr, edAlways, &P::layer},
            {"pos_x", pkInteger, "0", nullptr, edAlways, &P::pos_x},
            {"pos_y", pkInteger, "0", nullptr, edAlways, &P::pos_y},
            {"alpha", pkInteger, "0", nullptr, edA5NotSta, &P::alpha},
            {"mouse_map", pkBmapRef, "NULL", nullptr, edAlways, &P::mouse_map},
            {"on_Click", pkFunctionRef, "NULL", nullptr, edAlways, &P::on_click},
        },
        {"flags", pkFlagGroup, "", "visible, transparent", edAlways, &P::flags},
        {
            {"visible", pkBoolean, "false", "true", edAlways, pfVisible},
            {"overlay", pkBoolean, "false", nullptr, edAlways, pfOverlay},
            {"transparent", pkBoolean, "false", "true", edAlways, pfTransparent},
            {"refresh", pkBoolean, "false", nullptr, edAlways, pfRefresh},
            {"d3d", pkBoolean, "false", nullptr, edAlways, pfD3d},
        },
    };
    return set;
}

const PropertySet &PropertySetOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::View:
        return ViewPropertySet();
    case ObjectKind::Panel:
        return PanelPropertySet();
    case ObjectKind::Text:
        break;
    }
    return TextPropertySet();
}

std::optional<FoundProperty> FindProperty(ObjectKind kind, std::string_view name)
{
    std::optional<FoundProperty> found;
    if (InSet(PropertySetOf(kind), name, found) || kind != ObjectKind::Panel)
        return found;
    for (const ElementTypeRow &type : ElementTypes())
        for (const ElementFieldRow &row : type.fields)
            if (EqualsNoCase(row.name, name))
                return FoundProperty{row.kind, {}};
    return found;
}

const PropertyRow *FindPanelStatement(std::string_view name)
{
    const PropertySet &set = PanelPropertySet();
    for (const PropertyRow &row : set.plain)
        if (EqualsNoCase(row.name, name))
            return &row;
    return EqualsNoCase(set.group.name, name) ? &set.group : nullptr;
}

bool AnyElementHasEntry(std::string_view name)
{
    if (name == "name")
        return true;
    for (const ElementTypeRow &type : ElementTypes())
        if (FindElementField(type.elementType, name))
            return true;
    return false;
}

std::span<const ElementTypeRow> ElementTypes()
{
    return ElementTypeRows;
}

const ElementTypeRow *ElementTypeOfTag(int tag)
{
    if (tag < 0 || tag >= static_cast<int>(std::size(ElementTypeRows)))
        return nullptr;
    return &ElementTypeRows[tag];
}

const ElementTypeRow *ElementTypeOf(std::uint8_t elementType, bool vertical)
{
    const ElementTypeRow *other = nullptr;
    int rowsOfType = 0;
    for (const ElementTypeRow &row : ElementTypeRows) {
        if (row.elementType != elementType)
            continue;
        ++rowsOfType;
        if ((row.vertical != 0) == vertical)
            return &row;
        other = &row;
    }
    // A type of one orientation is that type whatever the element says.
    return rowsOfType == 1 ? other : nullptr;
}

const ElementTypeRow *ElementTypeOf(const TPanelSubElement &element)
{
    return ElementTypeOf(element.elementType, element.vertical != 0);
}

const ElementTypeRow *ElementTypeOfWord(std::string_view word)
{
    for (const ElementTypeRow &row : ElementTypeRows)
        if (word == row.word)
            return &row;
    return nullptr;
}

// The fields belong to the type whatever its orientation.
std::span<const ElementFieldRow> ElementFields(std::uint8_t elementType)
{
    for (const ElementTypeRow &row : ElementTypeRows)
        if (row.elementType == elementType)
            return row.fields;
    return {};
}

std::span<const ElementFieldRow> OlderElementFields(std::uint8_t elementType, std::size_t arguments)
{
    for (const ElementTypeRow &row : ElementTypeRows)
        if (row.elementType == elementType && !row.olderFields.empty() &&
            row.olderFields.size() == arguments)
            return row.olderFields;
    return {};
}

} // namespace velkora
