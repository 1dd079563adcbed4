#pragma once
// The entries that a value list shows: one property per entry, each a name,
// a value text, type flags, choices and one level of groups. Texts are
// Windows-1252 byte strings, cut to the limits below whenever they are stored.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace velkora
{

// Value type flags (bits of TkivValue::TypeFlags).
enum : std::uint8_t {
    vfString = 0x01,
    vfInteger = 0x02,
    vfChoice = 0x04,
    vfGroup = 0x08,
    vfChild = 0x10,
    vfComplex = 0x20,
    vfBoolean = 0x40,
    vfReal = 0x80,
};

// The choices of an entry, each at most MaxChoiceLength bytes. Entries that
// offer the same names (every bitmap entry lists every bitmap of the project)
// and the undo steps that keep copies of them share one immutable list, so a
// big project's names are not copied for each entry.
class TChoiceList
{
  public:
    static constexpr std::size_t MaxChoiceLength = 75;
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    TChoiceList() = default;
    // Cuts each choice to its limit.
    TChoiceList(const std::vector<std::string> &choices);
    // Shares a list whose choices are known to be within the limit.
    explicit TChoiceList(std::shared_ptr<const std::vector<std::string>> shared);

    const std::vector<std::string> &Items() const;
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const std::string &operator[](std::size_t i) const { return Items()[i]; }

    friend bool operator==(const TChoiceList &a, const TChoiceList &b)
    {
        return a.items_ == b.items_ || a.Items() == b.Items();
    }
    friend bool operator==(const TChoiceList &a, const std::vector<std::string> &b)
    {
        return a.Items() == b;
    }

  private:
    std::shared_ptr<const std::vector<std::string>> items_;
};

struct TkivValue {
    static constexpr std::size_t MaxNameLength = 50;
    // Values are never cut: a long string list read from a script must be
    // written back whole.
    static constexpr std::size_t MaxTextLength = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t MaxChoiceLength = TChoiceList::MaxChoiceLength;

    std::string ValueName;
    std::string ValueText;
    std::uint8_t TypeFlags = 0;
    TChoiceList Choices;
    std::uint8_t Expanded = 0;    // groups: 0 = closed
    std::uint8_t ParentIndex = 0; // children: index of the group entry

    bool operator==(const TkivValue &) const = default;
};

// `text` cut to at most `limit` bytes.
std::string CutToLimit(const std::string &text, std::size_t limit);

// The case-free truth words: "false", "0", "off", "aus", "-" and "true", "1",
// "on", "an", "+"; anything else gives `defaultValue`.
bool ParseBool(const std::string &text, bool defaultValue);

// What leaving an entry stores: `typed` normalised into `stored` for each type
// flag that is set (string, integer, real, boolean, in that order), cut to
// the value limit. An entry without any of these flags keeps `stored`.
std::string NormaliseValue(std::uint8_t flags, const std::string &typed, const std::string &stored);

// What the user is told about a typed text: what normalising did to it when
// the entry was left (the first four), or a key the edit box refused.
enum class ValueNote { None, NoInteger, NoReal, Rounded, NoTruthValue, KeyNotInteger, KeyNotReal };
// The note for leaving an entry of `flags` with `typed`, which normalising
// made `stored`.
ValueNote NormalisingNote(std::uint8_t flags, const std::string &typed, const std::string &stored);
// Whether an edit box of an entry of `flags` can hold `text` while it is
// being typed: integers take a leading minus and digits, reals also one
// decimal separator and an exponent; other entries take anything. An empty
// text or a lone sign counts.
bool TypeableText(std::uint8_t flags, const std::string &text);

// The entries of a list. A new one holds one empty entry; owners clear it
// before filling.
struct TKivValues {
    TKivValues() : Values(1) {}
    std::vector<TkivValue> Values;

    bool operator==(const TKivValues &) const = default;

    // Appends an entry through SetValue and returns its index.
    int AddValue(const std::string &name, const std::string &value, std::uint8_t flags,
                 int parentIndex = 0);
    // Grows the list to index + 1 if needed (new entries empty) and stores name,
    // value, flags and parent at `index`; Choices and Expanded stay as they are.
    void SetValue(int index, int parentIndex, const std::string &name, const std::string &value,
                  std::uint8_t flags);
    // The value of the first entry named `name` (ASCII case ignored). Without
    // one, `result` is left unchanged and false is returned.
    bool GetValue(const std::string &name, std::string &result) const;
    // The same, empty when there is no such entry.
    std::string GetValue(const std::string &name) const;
    // The value of entry `index`, empty when there is none.
    std::string GetValue(int index) const;
    // Stores `choices` (each cut to its limit) into entry `index`.
    void SetChoices(int index, const std::vector<std::string> &choices);
    void SetChoices(int index, TChoiceList choices);
    // The first entry after entry 0 named `name` (ASCII case ignored), or -1.
    int IndexOf(const std::string &name) const;

    int Count() const { return static_cast<int>(Values.size()); }
    TkivValue &Entry(int index) { return Values.at(static_cast<std::size_t>(index)); }
    const TkivValue &Entry(int index) const { return Values.at(static_cast<std::size_t>(index)); }
    void Clear() { Values.clear(); }

    // Rows are the visible entries in array order: an entry is hidden while
    // the group it is a child of is closed.
    bool IsEntryVisible(int index) const;
    int VisibleRowCount() const;
    int EntryOfRow(int row) const;   // -1 when there is no such row
    int RowOfEntry(int index) const; // -1 when the entry is not shown
};

} // namespace velkora
