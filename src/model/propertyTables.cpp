/*
 * Describes the properties of texts, views and panels, and of the elements inside a panel, as
 * constant tables, and moves values between the records and plain text by means of those rows. A
 * row found by name carries a member, and RecordText and SetRecordText use that member to reach
 * the right record and convert its value. Numbers go through ScriptNumber and ScriptReal, which
 * keep the written spelling whenever printing the number would change it. ResetRecord fills a
 * record from the same rows that the lookups search. The tables do not change once built, so the
 * pointers, references and spans handed out stay valid while the program runs.
 */
#include "model/propertyTables.h"

#include "model/kivValues.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace velkora
{
namespace
{

using F = ElementField;
using Form = FieldForm;
using P = TPanelProperties;
using T = TTextProperties;
using V = TViewProperties;

// The last column is what a new element starts with. The order of the rows matters:
// ButtonWithoutOver takes its fields from here by position, 0 to 3, 5 and 6, so a row inserted or
// moved here changes which fields the form of six arguments has.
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
// Shared by the horizontal and the vertical bar, so a change here reaches both.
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
// Here len and factor are reals, while the len of a slider or bar and the factor of a bar are
// integers. FindProperty walks the types in table order and takes the first row of a name, so for
// a panel "len" comes out as pkReal, from this table.
constexpr ElementFieldRow Digits[] = {
    {F::X, "x", Form::Integer, pkInteger, "0", "0"},
    {F::Y, "y", Form::Integer, pkInteger, "0", "0"},
    {F::Len, "len", Form::FixedPoint, pkReal, "0", "1"},
    {F::Font, "font", Form::Font, pkFontRef, "NULL", "NULL"},
    {F::Factor, "factor", Form::FixedPoint, pkReal, "0", "1"},
    {F::Var, "var", Form::Text, pkVarRef, "NULL", "NULL"},
};

// Empty, so OlderElementFields passes over the types that have one form only.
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

// Looks through the plain rows, the group row and the flags, in that order and without regard to
// case. `found` is written on a hit only. Editions are not asked, so a property that the current
// edition lacks is found too.
bool InSet(const PropertySet &set, std::string_view name, std::optional<FoundProperty> &found)
{
    const auto match = [&](const PropertyRow &row) {
        if (!EqualsNoCase(row.name, name))
            return false;
        found = FoundProperty{row.kind, row.member};
        return true;
    };
    // The early stop is needed: match stores its hit, and going on would let a later row of the
    // same name replace it.
    return std::any_of(set.plain.begin(), set.plain.end(), match) || match(set.group) ||
           std::any_of(set.flags.begin(), set.flags.end(), match);
}

} // namespace

// Keeps the spelling beside the number whenever the number would print differently, and the
// spelling alone when the text is no 32-bit integer. "12" needs the number only.
ScriptNumber ScriptNumber::FromText(std::string_view text)
{
    ScriptNumber n;
    n.number_ = ParseInt32(text);
    if (!n.number_ || std::to_string(*n.number_) != text)
        n.written_ = std::string(text);
    return n;
}

// Gives back exactly the text that FromText was given. Both tests are needed: an empty text that
// is no number leaves written_ empty as well, and number_ then shows that there is nothing to
// print.
std::string ScriptNumber::Text() const
{
    return number_ && written_.empty() ? std::to_string(*number_) : written_;
}

namespace
{

// Without a precision, to_chars writes the fewest digits that read back as the same double, with a
// full stop in every locale: 0.5 gives "0.5", not "0.500000". The buffer is ample for that form;
// an error would give an empty text.
std::string ShortestText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

// Only a number that fills the whole text counts. "1.5" is one; in "1.5x" the reading stops at the
// x and in "1,5" at the comma, so these two are kept as spelling without a number.
ScriptReal ScriptReal::FromText(std::string_view text)
{
    ScriptReal n;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan"; the isfinite test leaves those without a number.
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value))
        n.number_ = value;
    // "1.50" reads as 1.5, which prints as "1.5", so the spelling is kept and reading and writing
    // a script leaves its text as it was.
    if (!n.number_ || ShortestText(*n.number_) != text)
        n.written_ = std::string(text);
    return n;
}

// Prints the number only when FromText found that this yields the same text; in the other cases
// the kept spelling is the answer.
std::string ScriptReal::Text() const
{
    return number_ && written_.empty() ? ShortestText(*number_) : written_;
}

namespace
{

// The records a member may belong to; a member of a record not given is none.
template <bool Const> struct Records {
    // One template serves both directions: TextIn takes pointers to const records, SetTextIn takes
    // writable ones.
    template <class T> using Ptr = std::conditional_t<Const, const T *, T *>;
    // The braced lists in RecordText and SetRecordText fill these by position, and the overloads
    // for a single panel give the first one only, so panel has to stay in front.
    Ptr<TPanelProperties> panel = nullptr;
    Ptr<TTextProperties> text = nullptr;
    Ptr<TViewProperties> view = nullptr;

    // The argument only selects the overload and its value is not read. Member pointers arrive
    // here as a typed null pointer from RecordOf, flags as the flag itself.
    Ptr<TPanelProperties> Of(const TPanelProperties *) const { return panel; }
    Ptr<TTextProperties> Of(const TTextProperties *) const { return text; }
    Ptr<TViewProperties> Of(const TViewProperties *) const { return view; }
    Ptr<TPanelProperties> Of(PanelFlag) const { return panel; }
    Ptr<TTextProperties> Of(TextFlag) const { return text; }
    Ptr<TViewProperties> Of(ViewFlag) const { return view; }
};

// Deduces the record type R from the member pointer and passes a null pointer of that type to pick
// the matching Of. A table row therefore need not say which record its member belongs to.
template <bool Const, class R, class M> auto RecordOf(const Records<Const> &records, M R::*)
{
    return records.Of(static_cast<const R *>(nullptr));
}

std::string TextOf(const std::string &v)
{
    return v;
}
// Serves ScriptNumber and ScriptReal. For a string the plain overload above wins, as a
// non-template is preferred when both match equally well.
template <class N> std::string TextOf(const N &v)
{
    return v.Text();
}
void SetFrom(std::string &v, std::string_view text)
{
    v = std::string(text);
}
// No text is refused: one that is not a number is kept as its spelling.
void SetFrom(ScriptNumber &v, std::string_view text)
{
    v = ScriptNumber::FromText(text);
}
void SetFrom(ScriptReal &v, std::string_view text)
{
    // A number in the locale's form ("1,5") goes into the script with the
    // full stop, where a "," would split the statement.
    const char separator = DecimalSeparator();
    // The full stop is tried first, so "1.5" stays as it is even where the locale uses a comma.
    // There "1,5" fails the first reading, passes the second and is stored as "1.5". A text that
    // is a number in neither form goes on below and is kept as typed.
    if (separator != '.' && !ParseReal(text, '.') && ParseReal(text)) {
        std::string script(text);
        std::replace(script.begin(), script.end(), separator, '.');
        v = ScriptReal::FromText(script);
        return;
    }
    v = ScriptReal::FromText(text);
}

// The type held by the variant decides the way: a flag gives "true" or "false", a member pointer
// leads to its record and through TextOf, and no member gives an empty text. A record that was not
// given also gives an empty text, which the caller cannot tell from an empty value.
std::string TextIn(const Records<true> &records, const RecordMember &member)
{
    return std::visit(
        [&](auto m) -> std::string {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return {};
            } else if constexpr (std::is_enum_v<M>) {
                const auto *record = records.Of(m);
                return record ? (record->Has(m) ? "true" : "false") : std::string();
            } else {
                const auto *record = RecordOf(records, m);
                return record ? TextOf(record->*m) : std::string();
            }
        },
        member);
}

// The counterpart of TextIn. Nothing is reported when the row has no member or its record was not
// given; the call then changes nothing.
void SetTextIn(const Records<false> &records, const RecordMember &member, std::string_view text)
{
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            // This empty branch has to stay: a row without a member holds a monostate, which
            // neither Of nor RecordOf accepts.
            if constexpr (std::is_same_v<M, std::monostate>) {
            } else if constexpr (std::is_enum_v<M>) {
                // Only the exact text "true" sets a flag. Any other, "True" and "1" included,
                // clears it, so other truth words must be turned into "true" before they get here.
                if (auto *record = records.Of(m))
                    record->Set(m, text == "true");
            } else if (auto *record = RecordOf(records, m)) {
                SetFrom(record->*m, text);
            }
        },
        member);
}

} // namespace

// Hands over all three records, so the member alone decides which one is read and the caller need
// not know the kind.
std::string RecordText(const EditorModel &model, const RecordMember &member)
{
    return TextIn({&model.PanelProperties, &model.TextProperties, &model.ViewProperties}, member);
}

void SetRecordText(EditorModel &model, const RecordMember &member, std::string_view text)
{
    SetTextIn({&model.PanelProperties, &model.TextProperties, &model.ViewProperties}, member, text);
}

// A member of a text or view finds no record here and reads as empty.
std::string RecordText(const TPanelProperties &record, const RecordMember &member)
{
    return TextIn({&record}, member);
}

// Likewise, a member of a text or view is passed over and the panel stays unchanged.
void SetRecordText(TPanelProperties &record, const RecordMember &member, std::string_view text)
{
    SetTextIn({&record}, member, text);
}

// Each kind gets exactly one of the string, integer, real and boolean bits that NormaliseValue
// goes by, so a typed value is normalised in one way. The group, choice and complex bits come on
// top of it.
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
    // The switch has no default, so a compiler can warn about a new kind without a case. A value
    // outside the enumeration ends here with no flags, and NormaliseValue then keeps the stored
    // text.
    return 0;
}

// The kinds with a word are the same ones that PropertyTypeFlags marks with vfChoice, so a new
// kind that offers names has to be added in both places. An empty result means that there are no
// names to offer.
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
        return Traits(ObjectKind::View).word;
    case pkFunctionRef:
        return "function";
    case pkVarRef:
        return "var";
    default:
        return std::string();
    }
}

// The third column is the default text, the fourth the start value, where null means that the
// default serves. So visible has the default "false" but starts as "true" in a new text.
const PropertySet &TextPropertySet()
{
    // Built on the first call and kept for the rest of the run, as the rows' addresses are handed
    // out.
    static const PropertySet set{
        {
            {"name", pkText, "NoNameText", nullptr, edAlways, &T::name},
            {"layer", pkInteger, "0", nullptr, edAlways, &T::layer},
            {"pos_x", pkInteger, "0", nullptr, edAlways, &T::pos_x},
            {"pos_y", pkInteger, "0", nullptr, edAlways, &T::pos_y},
            {"size_y", pkInteger, "0", nullptr, edAlways, &T::size_y},
            {"offset_y", pkInteger, "0", nullptr, edAlways, &T::offset_y},
            // Empty: a text without a strings statement shows every string it names.
            {"strings", pkInteger, "", nullptr, edAlways, &T::strings},
            {"string", pkStringRef, "", nullptr, edAlways, &T::string},
            {"font", pkFontRef, "NULL", nullptr, edAlways, &T::font},
            // Consecutive, in this order: the colour dialog finds red from any of them.
            {"red", pkColour, "0", nullptr, edA6Up, &T::red},
            {"green", pkColour, "0", nullptr, edA6Up, &T::green},
            {"blue", pkColour, "0", nullptr, edA6Up, &T::blue},
            {"dataview", pkDataviewRef, "NULL", nullptr, edPro, &T::dataview},
            {"viewpos", pkInteger, "0", nullptr, edPro, &T::viewpos},
            {"alpha", pkInteger, "100", nullptr, edA5NotStaUp, &T::alpha},
        },
        {"flags", pkFlagGroup, "", "visible", edAlways, &T::flags},
        {
            {"visible", pkBoolean, "false", "true", edAlways, tfVisible},
            {"center_x", pkBoolean, "false", nullptr, edAlways, tfCenterX},
            {"center_y", pkBoolean, "false", nullptr, edAlways, tfCenterY},
            {"condensed", pkBoolean, "false", nullptr, edAlways, tfCondensed},
            {"narrow", pkBoolean, "false", nullptr, edAlways, tfNarrow},
            {"transparent", pkBoolean, "false", nullptr, edAlways, tfTransparent},
        },
    };
    return set;
}

// The same name may have another default in another kind: alpha is "100" for a text and "0" for a
// view, so a lookup needs the kind. The start value of the flags row has to name the flags that
// start as "true", here visible alone, because ResetRecord sets the text and the flags separately.
const PropertySet &ViewPropertySet()
{
    static const PropertySet set{
        {
            {"name", pkText, "NoNameView", nullptr, edAlways, &V::name},
            {"layer", pkInteger, "0", nullptr, edAlways, &V::layer},
            {"pos_x", pkInteger, "0", nullptr, edAlways, &V::pos_x},
            {"pos_y", pkInteger, "0", nullptr, edAlways, &V::pos_y},
            {"size_x", pkInteger, "0", nullptr, edAlways, &V::size_x},
            {"size_y", pkInteger, "0", nullptr, edAlways, &V::size_y},
            {"clip_near", pkInteger, "15", nullptr, edA6Up, &V::clip_near},
            {"clip_far", pkInteger, "50000", nullptr, edA6Up, &V::clip_far},
            {"arc", pkInteger, "60", nullptr, edAlways, &V::arc},
            {"aspect", pkReal, "1", nullptr, edAlways, &V::aspect},
            {"offset_x", pkInteger, "0", nullptr, edA5Only, &V::offset_x},
            {"offset_y", pkInteger, "0", nullptr, edA5Only, &V::offset_y},
            {"ambient", pkInteger, "0", nullptr, edAlways, &V::ambient},
            {"fog", pkReal, "50", nullptr, edAlways, &V::fog},
            {"fog_start", pkReal, "0", nullptr, edA6Up, &V::fog_start},
            {"fog_end", pkReal, "0", nullptr, edA6Up, &V::fog_end},
            {"alpha", pkInteger, "0", nullptr, edA5ProA6NotStaUp, &V::alpha},
            {"diameter", pkInteger, "0", nullptr, edA4A5, &V::diameter},
            {"genius", pkEntityRef, "NULL", nullptr, edAlways, &V::genius},
            {"portal", pkViewRef, "NULL", nullptr, edProA5Up, &V::portal},
        },
        {"flags", pkFlagGroup, "", "visible", edAlways, &V::flags},
        {
            {"visible", pkBoolean, "false", "true", edAlways, vwVisible},
            {"audible", pkBoolean, "false", nullptr, edA5Up, vwAudible},
            {"transparent", pkBoolean, "false", nullptr, edProA5Up, vwTransparent},
            {"portalclip", pkBoolean, "false", nullptr, edProA5Up, vwPortalclip},
            {"noshadow", pkBoolean, "false", nullptr, edA5Up, vwNoshadow},
            {"noparticle", pkBoolean, "false", nullptr, edA5Up, vwNoparticle},
        },
    };
    return set;
}

// The entry defaults decide what is written; the record starts from `value`
// (a new panel) or, before a definition is read, from the defaults for its
// flags and from `value` for the rest.
const PropertySet &PanelPropertySet()
{
    // Only this set goes on to the element types in FindProperty and has an older name for
    // CurrentName to replace. Two flags start as "true", and the start value of the flags row
    // names the same two.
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
        true,
        true,
        // Older scripts name a panel's bitmap PAN_MAP.
        {{"pan_map", "bmap"}},
    };
    return set;
}

// A number outside the kinds gets the text set, just as Traits falls back to the text row, so the
// reference is valid for any value. The first call builds all three sets.
const PropertySet &PropertySetOf(ObjectKind kind)
{
    // In the order of the kinds.
    static const PropertySet *const sets[KindCount] = {&TextPropertySet(), &PanelPropertySet(),
                                                       &ViewPropertySet()};
    const auto index = static_cast<std::size_t>(kind);
    return *sets[index < KindCount ? index : 0];
}

// The set's own rows come first: for a panel "bmap" gives the panel's member, not the bitmap field
// of a slider. "min" is in no row of the set, so it comes from the slider's fields.
std::optional<FoundProperty> FindProperty(ObjectKind kind, std::string_view name)
{
    std::optional<FoundProperty> found;
    const PropertySet &set = PropertySetOf(kind);
    if (InSet(set, name, found) || !set.elements)
        return found;
    // Element values are not members of the three records, so the result has a kind but no member.
    // RecordText reads such a member as empty and SetRecordText ignores it.
    for (const ElementTypeRow &type : ElementTypes())
        for (const ElementFieldRow &row : type.fields)
            if (EqualsNoCase(row.name, name))
                return FoundProperty{row.kind, {}};
    return found;
}

// The flags are left out on purpose of the search: "visible" is a word inside the flags statement,
// not a statement. The result points into `set` and is null when nothing matches.
const PropertyRow *FindStatement(const PropertySet &set, std::string_view name)
{
    for (const PropertyRow &row : set.plain)
        if (EqualsNoCase(row.name, name))
            return &row;
    return EqualsNoCase(set.group.name, name) ? &set.group : nullptr;
}

// Older names are not translated here: "pan_map" finds nothing until CurrentName has made it
// "bmap".
const PropertyRow *FindPanelStatement(std::string_view name)
{
    return FindStatement(PanelPropertySet(), name);
}

// Compares with regard to case, unlike the lookups, so "pan_map" is replaced but "PAN_MAP" is not.
// A key without a newer name comes back unchanged, so any key can be passed through.
std::string CurrentName(const PropertySet &set, const std::string &key)
{
    for (const auto &[older, current] : set.olderNames)
        if (key == older)
            return current;
    return key;
}

// With asNew each row takes its start value. Without it the flags and their group take their
// defaults, while the plain rows still take the start value: a panel is called "NoNamePanel"
// either way, but its visible flag is "true" only when new.
void ResetRecord(EditorModel &model, ObjectKind kind, bool asNew)
{
    const PropertySet &set = PropertySetOf(kind);
    // Before a reading, the flags are what the definition says.
    const auto reset = [&](const PropertyRow &row, bool flag) {
        // A row whose start value is null takes its default in both cases, such as clip_near of a
        // view with "15".
        SetRecordText(model, row.member,
                      row.value && (asNew || !flag) ? row.value : row.defaultText);
    };
    // Editions are not asked, so members that the current edition does not show are reset as well
    // and keep nothing from the object before.
    for (const PropertyRow &row : set.plain)
        reset(row, false);
    // The group's text is treated like the flags so that the two agree: "visible" with the flag
    // set, or empty with the flag cleared.
    reset(set.group, true);
    for (const PropertyRow &row : set.flags)
        reset(row, true);
}

// Writes every flag of the kind, so one that the text does not name is cleared: for a panel
// "visible, d3d" sets these two and clears overlay, transparent and refresh. The search minds
// case, so the text must already be in lower case. The record's flags text is not touched.
void SetRecordFlags(EditorModel &model, ObjectKind kind, std::string_view lowerText)
{
    for (const PropertyRow &row : PropertySetOf(kind).flags)
        SetRecordText(model, row.member,
                      lowerText.find(row.name) != std::string_view::npos ? "true" : "false");
}

// Rebuilds the typed text as a list in table order, each flag once. For a panel, "refresh visible
// refresh" gives visible and then refresh, with ", " between them. Unknown words and flags that
// the current edition lacks drop out.
std::string FlagNamesIn(const PropertySet &set, std::string_view text)
{
    const std::string typed = AsciiLowerCopy(text);
    std::string names;
    for (const PropertyRow &row : set.flags) {
        if (!EditionHas(row.editions))
            continue;
        // Both sides are compared in lower case, so the letter case chosen for display does not
        // decide whether a typed name is recognised.
        const std::string shown = ApplyCharCase(row.name);
        if (typed.find(AsciiLowerCopy(shown)) == std::string::npos)
            continue;
        if (!names.empty())
            names += ", ";
        names += shown;
    }
    return names;
}

// The group row is passed on without an edition test, after the plain rows and before the flags,
// so a caller that builds a list in this order has the group's entry before its children need the
// index.
void ForEachEditionRow(const PropertySet &set, const std::function<void(const PropertyRow &)> &f)
{
    for (const PropertyRow &row : set.plain)
        if (EditionHas(row.editions))
            f(row);
    f(set.group);
    for (const PropertyRow &row : set.flags)
        if (EditionHas(row.editions))
            f(row);
}

bool AnyElementHasEntry(std::string_view name)
{
    // No field table has a "name" row, so the search below could not answer for it.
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

// The tag is the row's place counted from 0, not the number held in the row, which starts at 1:
// tag 3 is the horizontal bar, whose row holds 4. Moving rows changes what the tags mean.
const ElementTypeRow *ElementTypeOfTag(int tag)
{
    if (tag < 0 || tag >= static_cast<int>(std::size(ElementTypeRows)))
        return nullptr;
    return &ElementTypeRows[tag];
}

// A row with the asked type and orientation wins, so a vertical bar gets the VBAR row. A button
// marked vertical has no such row and gets the only one it has. An unknown type gives null.
const ElementTypeRow *ElementTypeOf(std::uint8_t elementType, bool vertical)
{
    const ElementTypeRow *other = nullptr;
    int rowsOfType = 0;
    for (const ElementTypeRow &row : ElementTypeRows) {
        if (row.elementType != elementType)
            continue;
        // Counts the rows of the type that were seen, so that after the loop a type with a single
        // row can be told from an unknown one and from one with several rows of which none
        // matched.
        ++rowsOfType;
        if ((row.vertical != 0) == vertical)
            return &row;
        other = &row;
    }
    // A type of one orientation is that type whatever the element says.
    return rowsOfType == 1 ? other : nullptr;
}

// Any nonzero value of the element's vertical member counts as vertical.
const ElementTypeRow *ElementTypeOf(const TPanelSubElement &element)
{
    return ElementTypeOf(element.elementType, element.vertical != 0);
}

// The word must match exactly, case included, unlike the property names. It settles the
// orientation too, as each orientation has a row of its own.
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
    // The first row of the type is enough because both bars share one table and both sliders
    // another. Rows added for one type must go on sharing their fields.
    for (const ElementTypeRow &row : ElementTypeRows)
        if (row.elementType == elementType)
            return row.fields;
    return {};
}

// The number of arguments picks the form: a button with 6 gets the fields without the "over"
// state, one with 8 gets an empty span. Types without an older form give an empty span for any
// number.
std::span<const ElementFieldRow> OlderElementFields(std::uint8_t elementType, std::size_t arguments)
{
    for (const ElementTypeRow &row : ElementTypeRows)
        if (row.elementType == elementType && !row.olderFields.empty() &&
            row.olderFields.size() == arguments)
            return row.olderFields;
    return {};
}

} // namespace velkora
