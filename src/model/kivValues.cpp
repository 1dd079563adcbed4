/*
 * Keeps a property list as a flat vector whose child entries name their parent by index, and turns
 * typed text into stored text by each entry's flags. TypeableText judges a text still being
 * edited, NormaliseValue makes the stored form, and NormalisingNote tells how that form differs
 * from what was typed, so it needs the text after normalising. Rows are not stored: EntryOfRow and
 * RowOfEntry count the visible entries afresh, so a row number holds only until a parent opens or
 * closes.
 */
#include "model/kivValues.h"

#include "platform/numberFormat.h"
#include "platform/textCase.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace velkora
{

namespace
{

// Decimal, optional sign, leading blanks allowed; 32-bit like the stored values.
std::optional<std::int32_t> ParseInteger(const std::string &text)
{
    std::string_view rest(text);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    // The plus is taken off before ParseInt32 sees the text. Without the second test, `+-5` would
    // be passed on as `-5`.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '-')
            return std::nullopt;
    }
    return ParseInt32(rest);
}

} // namespace

std::string CutToLimit(const std::string &text, std::size_t limit)
{
    // The limit counts bytes, not characters.
    return text.size() > limit ? text.substr(0, limit) : text;
}

bool ParseBool(const std::string &text, bool defaultValue)
{
    // Case is ignored but blanks are not: ` true` matches no word and gives the default, as empty
    // text does.
    const std::string lower = AsciiLowerCopy(text);
    if (lower == "false" || lower == "0" || lower == "off" || lower == "aus" || lower == "-")
        return false;
    if (lower == "true" || lower == "1" || lower == "on" || lower == "an" || lower == "+")
        return true;
    return defaultValue;
}

std::string NormaliseValue(std::uint8_t flags, const std::string &typed, const std::string &stored)
{
    // Starting from the stored text gives each type below something to fall back on: `abc` typed
    // over an integer 5 leaves 5, and `maybe` over a stored `on` gives `true`. With no type flag
    // set, the typed text is ignored.
    std::string value = stored;
    if (flags & vfString)
        value = typed;
    // An entry without a value (a Text's strings when the script sets none)
    // stays without one while nothing is typed into it.
    if ((flags & vfInteger) && typed.empty() && stored.empty())
        return value;
    if (flags & vfInteger) {
        const std::int32_t previous = ParseInteger(value).value_or(0);
        value = std::to_string(ParseInteger(typed).value_or(previous));
    }
    if (flags & vfReal) {
        const double previous = ParseRealEitherSeparator(value).value_or(0.0);
        const std::string formatted =
            FormatReal(ParseRealEitherSeparator(typed).value_or(previous));
        // An empty result would leave the entry without a value, so it is written as 0.
        value = formatted.empty() ? "0" : formatted;
    }
    if (flags & vfBoolean) {
        const bool previous = ParseBool(value, false);
        value = ParseBool(typed, previous) ? "true" : "false";
    }
    return CutToLimit(value, TkivValue::MaxTextLength);
}

ValueNote NormalisingNote(std::uint8_t flags, const std::string &typed, const std::string &stored)
{
    if (flags & vfString)
        return ValueNote::None;
    // An entry left empty is no mistake, matching the early return in NormaliseValue.
    if ((flags & vfInteger) && !ParseInteger(typed) && !(typed.empty() && stored.empty()))
        return ValueNote::NoInteger;
    if (flags & vfReal) {
        const std::optional<double> read = ParseRealEitherSeparator(typed);
        if (!read)
            return ValueNote::NoReal;
        // Numbers are compared, not texts, so `1.50` stored as `1.5` gets no note. Given the old
        // text instead of the normalised one, a plain change from 1 to 2 would be told as Rounded.
        if (ParseRealEitherSeparator(stored) != read)
            return ValueNote::Rounded;
    }
    // Unknown text returns whichever default it is given, so two different answers mean that no
    // word matched.
    if ((flags & vfBoolean) && ParseBool(typed, false) != ParseBool(typed, true))
        return ValueNote::NoTruthValue;
    return ValueNote::None;
}

bool TypeableText(std::uint8_t flags, const std::string &text)
{
    // Numbers are checked only for what could still become one: empty text, `-` and `1E-` pass for
    // a real, while a leading plus does not.
    if ((flags & (vfString | vfBoolean)) || !(flags & (vfInteger | vfReal)))
        return true;
    const auto digits = [&text](std::size_t &i) {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    digits(i);
    if (flags & vfInteger)
        return i == text.size();
    // A point is taken in any locale, beside the locale's own separator.
    if (i < text.size() && (text[i] == DecimalSeparator() || text[i] == '.')) {
        ++i;
        digits(i);
    }
    // The list writes large and small reals with an exponent ("1E20"), which
    // must be editable as shown.
    if (i > 0 && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        digits(i);
    }
    return i == text.size();
}

int TKivValues::AddValue(const std::string &name, const std::string &value, std::uint8_t flags,
                         int parentIndex)
{
    // The count before adding is the new entry's index, which later children can pass as their
    // parentIndex.
    const int index = Count();
    SetValue(index, parentIndex, name, value, flags);
    return index;
}

void TKivValues::SetValue(int index, int parentIndex, const std::string &name,
                          const std::string &value, std::uint8_t flags)
{
    // A negative index would turn into a huge size in the cast below.
    if (index < 0)
        throw std::out_of_range("value list index out of range");
    if (index >= Count())
        Values.resize(static_cast<std::size_t>(index) + 1);
    // Taken after the resize, which may move the entries. Setting index 5 in a list of 3 also
    // creates entries 3 and 4. An entry set again keeps its choices and its open state.
    TkivValue &entry = Entry(index);
    entry.ValueName = CutToLimit(name, TkivValue::MaxNameLength);
    entry.ValueText = CutToLimit(value, TkivValue::MaxTextLength);
    entry.TypeFlags = flags;
    // The parent field holds 0-255, like the group indices it refers to.
    entry.ParentIndex = static_cast<std::uint8_t>(parentIndex);
}

bool TKivValues::GetValue(const std::string &name, std::string &result) const
{
    // The first match wins, and `result` is left untouched when there is none.
    for (const TkivValue &entry : Values)
        if (EqualsNoCase(entry.ValueName, name)) {
            result = entry.ValueText;
            return true;
        }
    return false;
}

std::string TKivValues::GetValue(const std::string &name) const
{
    std::string result;
    // A missing name and an empty value both give empty text; the overload with a bool result
    // tells them apart.
    GetValue(name, result);
    return result;
}

std::string TKivValues::GetValue(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return Entry(index).ValueText;
}

TChoiceList::TChoiceList(const std::vector<std::string> &choices)
{
    // Filled under a pointer that can still write, and handed to items_ only when complete.
    auto cut = std::make_shared<std::vector<std::string>>();
    cut->reserve(choices.size());
    for (const std::string &choice : choices)
        cut->push_back(CutToLimit(choice, MaxChoiceLength));
    items_ = std::move(cut);
}

TChoiceList::TChoiceList(std::shared_ptr<const std::vector<std::string>> shared)
    : items_(std::move(shared))
{
}

const std::vector<std::string> &TChoiceList::Items() const
{
    // Static, so that a reference can be returned when there is no list.
    static const std::vector<std::string> none;
    return items_ ? *items_ : none;
}

void TKivValues::SetChoices(int index, const std::vector<std::string> &choices)
{
    // Makes a new list on each call; the overload below can give several entries one shared list.
    // Neither adds an entry, so the index must exist already.
    Entry(index).Choices = TChoiceList(choices);
}

void TKivValues::SetChoices(int index, TChoiceList choices)
{
    Entry(index).Choices = std::move(choices);
}

bool TKivValues::IsEntryVisible(int index) const
{
    const TkivValue &entry = Entry(index);
    if (!(entry.TypeFlags & vfChild))
        return true;
    // A parent that does not exist counts as closed.
    if (entry.ParentIndex >= Count())
        return false;
    // Only the direct parent is asked; whether that parent is itself visible plays no part.
    return Entry(entry.ParentIndex).Expanded != 0;
}

int TKivValues::IndexOf(const std::string &name) const
{
    // Starts at 1, so entry 0 is never found by name here, though GetValue does find it.
    for (int i = 1; i < Count(); ++i)
        if (EqualsNoCase(Entry(i).ValueName, name))
            return i;
    return -1;
}

int TKivValues::VisibleRowCount() const
{
    int rows = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsEntryVisible(i))
            ++rows;
    return rows;
}

int TKivValues::EntryOfRow(int row) const
{
    if (row < 0)
        return -1;
    // With entry 0 closed, 1 and 2 its children and 3 at top level, row 1 is entry 3.
    int current = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsEntryVisible(i)) {
            if (current == row)
                return i;
            ++current;
        }
    return -1;
}

int TKivValues::RowOfEntry(int index) const
{
    // A hidden entry has no row. In the same example entry 1 gives -1 and entry 3 gives 1.
    if (index < 0 || index >= Count() || !IsEntryVisible(index))
        return -1;
    int row = 0;
    for (int i = 0; i < index; ++i)
        if (IsEntryVisible(i))
            ++row;
    return row;
}

} // namespace velkora
