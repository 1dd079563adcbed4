/*
 * Applies what the user enters in an object's value list. LeaveEntry takes a changed entry,
 * refuses names that cannot be written, brings the flags group and its flags into line, and then
 * calls the kind's Rules, which correct the value, store it in the record and refresh the window.
 * ComplexEditEntry passes an entry to the kind's dialog handler, such as TextComplexEdit.
 * `newValue` is both input and result throughout: a rule changes it when the entry must show
 * something other than what was typed. Numbers that do not fit a panel element's field raise
 * std::range_error.
 */
#include "editor/propertyRules.h"

#include "editor/editorKind.h"
#include "editor/propertySets.h"
#include "editor/stringComposer.h"
#include "model/kivValues.h"
#include "platform/byteText.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/hostChannel.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/definitionParser.h"
#include "script/objectLookup.h"
#include "script/objectWriter.h"
#include "script/resourceLookup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

namespace velkora
{

namespace
{

[[noreturn]] void OutOfRange(const std::string &text, const std::string &shownName)
{
    throw std::range_error(LangFormat(texts::EditorNumberOutOfRange, {text, shownName}));
}

// Integer entries hold 32-bit numbers once the value list has normalised them.
std::int32_t ToInt32(const std::string &text, const std::string &shownName)
{
    const std::optional<std::int32_t> value = ParseInt32(text);
    if (!value)
        OutOfRange(text, shownName);
    return *value;
}

// A real number (the locale's separator or a full stop) with four decimal places, as digits keep their
// len and factor; ties away from zero.
std::int64_t EnteredFixedPoint(const std::string &text, const std::string &shownName)
{
    const std::optional<double> value = ParseRealEitherSeparator(text);
    if (!value)
        OutOfRange(text, shownName);
    const std::optional<std::int64_t> fixed = ToFixedPoint(*value, TieRounding::AwayFromZero);
    if (!fixed)
        OutOfRange(text, shownName);
    return *fixed;
}

// Values outside [low, high] become the nearer end, and the user is told.
void Clamp(const EditContext &c, const std::string &shownName, std::string &text,
           std::int64_t low, std::int64_t high)
{
    // Text that is no whole number, such as a name or an expression, is left as it is and without
    // a note.
    const std::optional<std::int64_t> value = ParseInt64(text);
    if (!value || (*value >= low && *value <= high))
        return;
    // Kept for the note, as `text` is overwritten next: for red, "300" becomes "255" and the note
    // gives both.
    const std::string typed = text;
    text = std::to_string(*value < low ? low : high);
    c.window.Note(LangFormat(texts::EditorNoteClamped,
                             {shownName, std::to_string(low), std::to_string(high), typed, text}));
}

// Without a host nothing is found: no pixels, no strings.
TRawBitmap Bmap(TGSTCommon *channel, const std::string &name)
{
    return channel ? LoadBmap(*channel, name) : TRawBitmap();
}

TBmap BmapRecord(TGSTCommon *channel, const std::string &name)
{
    // The name is kept even without a picture, so the element still refers to its bitmap.
    return channel ? LoadBmapRecord(*channel, name) : TBmap{{}, name};
}

void Font(TGSTCommon *channel, const std::string &name, TFont &font)
{
    if (channel) {
        LoadFont(*channel, name, font);
        return;
    }
    // The old pixels belong to the font before, so they must not stay under the new name.
    font.name = name;
    font.pixels.clear();
}

std::string Strings(TGSTCommon *channel, const std::string &names, int count)
{
    return channel ? LoadStrings(*channel, names, count) : std::string();
}

// A panel's flags group is in the list only while the panel itself is shown;
// FlagsIndex then still points into an element's entries.
bool FlagsGroupShown(const EditContext &c)
{
    const int group = c.model.FlagsIndex;
    if (group < 0 || group >= c.values.Count())
        return false;
    return AsciiLowerCopy(c.values.Entry(group).ValueName) == "flags";
}

// Whether the entries show one of the object's elements, not the object.
bool ElementShown(const EditContext &c)
{
    return c.shown >= 0 && KindOf(c.kind).HasElements();
}

// Null while the object itself is shown, and for an index past the elements. The pointer is into
// the vector, so it holds only until Elements changes.
TPanelSubElement *ShownElement(const EditContext &c)
{
    if (!ElementShown(c) || static_cast<std::size_t>(c.shown) >= c.model.Elements.size())
        return nullptr;
    return &c.model.Elements[static_cast<std::size_t>(c.shown)];
}

// The record takes an entry of the object's own; an entry an element also
// has reaches it only while the object itself is shown.
void StoreInRecord(const EditContext &c, const std::string &shownName, const std::string &value)
{
    // Names that FindProperty does not know, and rows outside the record, are passed over without
    // a message.
    const std::string name = AsciiLowerCopy(shownName);
    if (const std::optional<FoundProperty> row = FindProperty(c.kind, name);
        row && InRecord(row->member) && (c.shown == ShowPanel || !AnyElementHasEntry(name)))
        SetRecordText(c.model, row->member, value);
}

void FlagsGroupEdited(const EditContext &c, std::string &newValue)
{
    // Sets the flag entries from the text and replaces it with the names recognised, so entry and
    // flags agree. The record takes them in lower case.
    newValue = ApplyFlagsText(c.values, c.model.FlagsIndex, newValue);
    SetRecordFlags(c.model, c.kind, AsciiLowerCopy(newValue));
}

// An element's name goes into the element and its selector item; the object's own name decides
// whether the select button is enabled and rewrites the first item.
void NameEdited(const EditContext &c, const std::string &newValue)
{
    if (ElementShown(c)) {
        if (TPanelSubElement *element = ShownElement(c)) {
            element->name = newValue;
            // Item 0 of the selector is the object, so element 0 sits at item 1.
            c.window.SetSelectorCaption(c.shown + 1, newValue);
        }
        return;
    }
    bool known = false;
    if (c.channel) {
        // GetItems adds to the items already there, so only those from `before` on answer this
        // question.
        const std::size_t before = c.channel->Items.size();
        c.channel->GetItems(Traits(c.kind).word, newValue);
        const std::string wanted = AsciiLowerCopy(newValue);
        for (std::size_t i = before; i < c.channel->Items.size(); ++i)
            if (AsciiLowerCopy(c.channel->Items[i].Name) == wanted)
                known = true;
    }
    c.window.SetSelectButtonEnabled(known);
    if (KindOf(c.kind).HasElements()) {
        c.window.SetSelectorCaption(0, KindOf(c.kind).SelectorItem(newValue));
        c.window.SelectorToFirst();
    }
}

// Rebuilds the group's text from the entries after it, as they read "true" at this moment.
// LeaveEntry calls it only while the group is shown, which makes FlagsIndex valid.
void FlagChildEdited(const EditContext &c)
{
    const int group = c.model.FlagsIndex;
    std::string set;
    for (int i = group + 1; i < c.values.Count(); ++i)
        if (c.values.Entry(i).ValueText == "true")
            set += c.values.Entry(i).ValueName + ", ";
    // The cut comes first, so a long list loses more than its last separator.
    set = CutToLimit(set, TkivValue::MaxTextLength);
    // Takes off the last separator: "a, b, " becomes "a, b", and an empty set stays empty.
    set.resize(set.size() >= 2 ? set.size() - 2 : 0);
    c.values.Entry(group).ValueText = set;
    SetRecordText(c.model, PropertySetOf(c.kind).group.member, set);
}

} // namespace

// Clamping comes before storing, so the record takes the corrected value. The strings are reloaded
// whether or not the preview is on, the font only while it is on.
void TextRules(const EditContext &c, const std::string &shownName, std::string &newValue)
{
    const std::string name = AsciiLowerCopy(shownName);
    const bool colour = name == "red" || name == "green" || name == "blue";
    if (name == "alpha") {
        Clamp(c, shownName, newValue, 0, 100);
    } else if (colour) {
        Clamp(c, shownName, newValue, 0, 255);
    }
    StoreInRecord(c, shownName, newValue);
    const TTextProperties &text = c.model.TextProperties;
    // The edited half comes from newValue, the other from the record: a new "string" uses the
    // stored count, a new "strings" the stored names.
    if (name == "string") {
        WaitCursor wait;
        c.model.TextLines =
            Strings(c.channel, newValue, ShownStringCount(newValue, text.strings.Text()));
        c.window.Redraw();
    } else if (name == "strings") {
        WaitCursor wait;
        c.model.TextLines =
            Strings(c.channel, text.string, ShownStringCount(text.string, newValue));
        c.window.Redraw();
    }

    // TrueType text takes its colour from the entries.
    if (colour && c.model.TextFont.kind == TrueTypeFontKind)
        c.window.Compose();

    if (!c.window.PreviewOn())
        return;
    // The names as the case option makes them now: after the option has
    // changed, an open editor's older names no longer match.
    const auto is = [&shownName](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (shownName == ApplyCharCase(n))
                return true;
        return false;
    };
    if (is({"font"})) {
        WaitCursor wait;
        Font(c.channel, newValue, c.model.TextFont);
        c.window.Redraw();
    } else if (is({"alpha", "pos_x", "pos_y", "transparent", "visible"})) {
        WaitCursor wait;
        c.window.Compose();
    } else if (is({"offset_y", "center_x", "center_y", "condensed", "narrow", "flags"})) {
        WaitCursor wait;
        c.window.Redraw();
    }
}

namespace
{

// A view's width goes in steps of 4 and its height in steps of 2.
void StepViewSize(const EditContext &c, const std::string &shownName, std::string &newValue)
{
    const std::string name = AsciiLowerCopy(shownName);
    int step = 0;
    const LangText *question = nullptr;
    if (name == "size_x") {
        step = 4;
        question = &texts::VieweditorSizeX4;
    } else if (name == "size_y") {
        step = 2;
        question = &texts::VieweditorSizeY2;
    } else {
        return;
    }
    const std::optional<std::int64_t> typed = ParseInt64(newValue);
    if (!typed)
        return;
    std::int64_t n = *typed;
    // Both ends, 0 and 1600, are multiples of 4 and of 2, so a clamped value needs no question.
    if (n > 1600 || n < 0) {
        Clamp(c, shownName, newValue, 0, 1600);
        return;
    }
    if (n % step != 0) {
        // 643 as a width becomes 640, or 644 when the user answers yes. Rounding up cannot pass
        // 1600, itself a multiple.
        const bool up = dialogs().AskYesNo(c.window.Caption(), LangString(*question));
        n = n - n % step + (up ? step : 0);
    }
    newValue = std::to_string(n);
}

} // namespace

void ViewRules(const EditContext &c, const std::string &shownName, std::string &newValue)
{
    // The size is stepped before it is stored, so the record gets the rounded value.
    StepViewSize(c, shownName, newValue);
    StoreInRecord(c, shownName, newValue);
}

// Stores the entry in the panel's record where it belongs there, then in the field of the element
// shown. Names the element's type has no field for change nothing more, yet the preview is
// repainted in every case that does not throw.
void PanelRules(const EditContext &c, const std::string &shownName, std::string &newValue)
{
    const std::string name = AsciiLowerCopy(shownName);
    if (name == "alpha")
        Clamp(c, shownName, newValue, 0, 100);

    StoreInRecord(c, shownName, newValue);

    TPanelSubElement *e = ShownElement(c);
    if (name == "bmap") {
        if (c.shown == ShowPanel) {
            c.model.PanelBitmap = Bmap(c.channel, newValue);
        } else if (e) {
            e->bmap = BmapRecord(c.channel, newValue);
        }
    } else if (e) {
        if (const ElementFieldRow *row = FindElementField(e->elementType, name)) {
            switch (row->form) {
            case FieldForm::Integer:
                // Throws on text that is no 32-bit number, so the field keeps its old value.
                SetIntField(*e, row->field, ToInt32(newValue, shownName));
                break;
            case FieldForm::FixedPoint: {
                const std::int64_t fixed = EnteredFixedPoint(newValue, shownName);
                SetFixedField(*e, row->field, fixed);
                // The field has four decimals: "1.23456" is stored as 1.2346 and noted. Numbers
                // are compared, not texts, so trailing zeros alone bring no note.
                const std::string used = FormatFixedPoint(fixed);
                if (ParseReal(used) != ParseReal(newValue))
                    c.window.Note(
                        LangFormat(texts::EditorNoteFourDecimals, {shownName, newValue, used}));
                break;
            }
            case FieldForm::Text:
                TextField(*e, row->field) = newValue;
                break;
            case FieldForm::Bitmap:
                BitmapField(*e, row->field) = BmapRecord(c.channel, newValue);
                break;
            case FieldForm::Font:
                Font(c.channel, newValue, e->font);
                break;
            }
        }
    }

    c.window.Redraw();
    c.window.PaintPreview();
}

namespace
{

// A colour channel from an entry; a script may hold any number there.
std::uint32_t Channel(const std::string &text)
{
    // Unreadable text counts as 0 and numbers are limited: -5 gives 0, 300 gives 255.
    const std::int64_t value = ParseInt64(text).value_or(0);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// `red` is where the red entry should be, worked out from the entry clicked. Unless red, green and
// blue follow each other from there, no dialog opens.
void PickColour(const EditContext &c, int index, int red, std::string &newValue)
{
    if (red < 0 || red + 2 >= c.values.Count() ||
        AsciiLowerCopy(c.values.Entry(red).ValueName) != "red" ||
        AsciiLowerCopy(c.values.Entry(red + 1).ValueName) != "green" ||
        AsciiLowerCopy(c.values.Entry(red + 2).ValueName) != "blue")
        return;
    // Red takes the lowest byte: 255, 128, 0 packs to 0x000080FF.
    const std::uint32_t start = Channel(c.values.Entry(red).ValueText) |
                                Channel(c.values.Entry(red + 1).ValueText) << 8 |
                                Channel(c.values.Entry(red + 2).ValueText) << 16;
    const std::optional<std::uint32_t> chosen = dialogs().PickColor(start);
    if (!chosen)
        return;
    for (int i = 0; i < 3; ++i) {
        TkivValue &entry = c.values.Entry(red + i);
        entry.ValueText = std::to_string((*chosen >> (8 * i)) & 0xFF);
        StoreInRecord(c, entry.ValueName, entry.ValueText);
    }
    newValue = c.values.Entry(index).ValueText;
}

} // namespace

// Every entry after `group` is taken as a flag and set when its name occurs anywhere in `text`, so
// separators do not matter. The result lists names in entry order: "B, a" with entries a and b
// gives "a, b". Words that match no flag drop out.
std::string ApplyFlagsText(TKivValues &values, int group, const std::string &text)
{
    const std::string typed = AsciiLowerCopy(text);
    std::string set;
    for (int i = group + 1; i < values.Count(); ++i) {
        TkivValue &child = values.Entry(i);
        const bool found = typed.find(AsciiLowerCopy(child.ValueName)) != std::string::npos;
        child.ValueText = found ? "true" : "false";
        if (found) {
            if (!set.empty())
                set += ", ";
            set += child.ValueName;
        }
    }
    return set;
}

std::string PropertyDescription(ObjectKind kind, const std::string &name)
{
    // Sections compare without regard to case: "PanelEditor" is "Paneleditor".
    return ReplaceAll(LangString(Traits(kind).languageSection, name, ""), "#13#10", "\n");
}

void LeaveEntry(const EditContext &c, int index, std::string &newValue, const std::string &old,
                bool leave)
{
    // Does nothing until the entry is left with a changed value; filling the list while
    // `initialising` must not count as an edit.
    if (!leave || newValue == old || c.initialising)
        return;
    if (index < 0 || index >= c.values.Count())
        return;
    // Lasts until the function returns, so it covers the host calls of the rules too.
    BusyScope busy(c.channel);
    // The name as shown; the entry itself may be rewritten below.
    const std::string shownName = c.values.Entry(index).ValueName;
    const std::string name = AsciiLowerCopy(shownName);
    // Settled before any rule runs, as the rules may rewrite entries.
    const bool groupShown = FlagsGroupShown(c);

    // The object's name goes into its header; an element's only into a comment.
    // Told like any other refused value, so typing on is not stopped by a box.
    if (name == "name" && !ElementShown(c) && !IsScriptName(newValue)) {
        c.window.Note(LangFormat(texts::EditorBadName, {newValue, old}));
        // The old name comes back and nothing has been stored yet, so a refusal leaves no trace in
        // the record.
        newValue = old;
        return;
    }
    if (name == "name" && ElementShown(c) && !WritableElementName(newValue)) {
        c.window.Note(LangFormat(texts::PaneleditorNameNotWritable, {newValue}));
        newValue = old;
        return;
    }
    if (groupShown && index == c.model.FlagsIndex)
        FlagsGroupEdited(c, newValue);
    if (name == "name")
        NameEdited(c, newValue);
    if (groupShown && index > c.model.FlagsIndex)
        FlagChildEdited(c);

    KindOf(c.kind).Rules(c, shownName, newValue);
}

void ComplexEditEntry(const EditContext &c, int index, std::string &newValue)
{
    if (index < 0 || index >= c.values.Count())
        return;
    KindOf(c.kind).ComplexEdit(c, index, newValue);
}

void TextComplexEdit(const EditContext &c, int index, std::string &newValue)
{
    BusyScope busy(c.channel);
    const std::string name = AsciiLowerCopy(c.values.Entry(index).ValueName);
    if (name == "red") {
        // Green lies one entry after red and blue two, so the start index is worked back from the
        // entry clicked.
        PickColour(c, index, index, newValue);
    } else if (name == "green") {
        PickColour(c, index, index - 1, newValue);
    } else if (name == "blue") {
        PickColour(c, index, index - 2, newValue);
    } else if (name == "string") {
        const std::optional<std::string> picked =
            ComposeStrings(c.channel, c.values.Entry(index).ValueText);
        // A cancelled dialog leaves the entry, the record and the shown strings alone.
        if (!picked)
            return;
        newValue = *picked;
        // The strings chosen are the strings shown: the count follows the
        // list, or the text would show fewer than the user picked.
        // Without a count of its own the text shows every string it names.
        const int stringsEntry = c.values.IndexOf("strings");
        if (stringsEntry >= 0 && !c.values.Entry(stringsEntry).ValueText.empty()) {
            const std::vector<std::string> entries = StringEntries(newValue);
            // Empty entries do not count: a list with two names and an empty entry gives 2.
            const auto names = std::count_if(entries.begin(), entries.end(),
                                             [](const std::string &e) { return !e.empty(); });
            c.values.Entry(stringsEntry).ValueText = std::to_string(names);
            StoreInRecord(c, "strings", c.values.Entry(stringsEntry).ValueText);
        }
        // The count was stored above, ahead of the load below, which reads it from TextProperties.
        StoreInRecord(c, "string", newValue);
        {
            WaitCursor wait;
            c.model.TextLines =
                Strings(c.channel, newValue,
                        ShownStringCount(newValue, c.model.TextProperties.strings.Text()));
        }
        c.window.Compose();
    }
}

} // namespace velkora
