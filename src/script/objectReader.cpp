#include "script/objectReader.h"

#include "controls/kivvaluelist.h"
#include "editor/propertySets.h"
#include "platform/GSTCommon.h"
#include "platform/dialogs.h"
#include "platform/filepath.h"
#include "platform/numberformat.h"
#include "platform/textcase.h"
#include "script/CodeInfos.h"
#include "script/CodeInfosResources.h"
#include "script/elementArguments.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Spaces and control characters off both ends.
std::string Trim(const std::string &text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string AsciiUpperCopy(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Not a number, or out of the 32-bit range: 0.
std::int32_t IntOrZero(const std::string &text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

// A decimal number with ".", as the writer puts it whatever the locale (a ","
// already split the arguments), times 10000, ties to even; 0 for anything
// else, a value out of the 64-bit range included.
std::int64_t FixedPointOrZero(const std::string &text)
{
    const std::optional<double> value = ParseReal(text, '.');
    if (!value)
        return 0;
    const double scaled = std::nearbyint(*value * static_cast<double>(FixedPointScale));
    // 2^63 is the first double past the 64-bit range.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 ||
        scaled < -9223372036854775808.0)
        return 0;
    return static_cast<std::int64_t>(scaled);
}

// The window in which the header names the kind: "anel" stands for "panel".
std::string HeaderWord(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Panel:
        return "anel";
    case ObjectKind::View:
        return "view";
    case ObjectKind::Text:
        break;
    }
    return "text";
}

// The name after the kind word, up to "{" or the end of the line.
std::string HeaderName(const std::string &line, ObjectKind kind)
{
    const std::string word = HeaderWord(kind);
    std::string name;
    bool matched = false;
    for (std::size_t i = 3; i < line.size(); ++i) {
        if (!matched) {
            matched = AsciiLowerCopy(std::string_view(line).substr(i - 3, 4)) == word;
        } else {
            if (line[i] == '{')
                break;
            name += line[i];
        }
    }
    return Trim(name);
}

// One line's properties, each ended by ";" on that line.
template <typename Apply> void ScanLine(const std::string &line, Apply apply)
{
    enum class State { BeforeName, InName, BeforeValue, InValue };
    State state = State::BeforeName;
    std::string name;
    std::string value;
    for (const char c : line) {
        const bool separator = c == ' ' || c == '=';
        switch (state) {
        case State::BeforeName:
            if (!separator) {
                name.assign(1, c);
                state = State::InName;
            }
            break;
        case State::InName:
            if (separator)
                state = State::BeforeValue;
            else
                name += c;
            break;
        case State::BeforeValue:
            if (!separator) {
                value.assign(1, c);
                state = State::InValue;
            }
            break;
        case State::InValue:
            if (c == ';') {
                apply(name, value);
                state = State::BeforeName;
            } else {
                value += c;
            }
            break;
        }
    }
}

struct ElementWord {
    const char *word;
    std::uint8_t type;
    std::uint8_t vertical;
    int image;
};

constexpr ElementWord ElementWords[] = {
    {"button", etButton, 0, 1},  {"digits", etDigits, 0, 2},  {"window", etWindow, 0, 3},
    {"hslider", etSlider, 0, 6}, {"vslider", etSlider, 1, 7}, {"hbar", etBar, 0, 4},
    {"vbar", etBar, 1, 5},
};

const ElementWord *FindElementWord(const std::string &name)
{
    for (const ElementWord &w : ElementWords)
        if (name == w.word)
            return &w;
    return nullptr;
}

// An empty name stands for no bitmap: there is nothing to look up.
TBmap BmapArgument(TGSTCommon &channel, const std::string &name)
{
    if (name.empty())
        return TBmap();
    return LoadBmapRecord(channel, name);
}

void SetArgument(TGSTCommon &channel, TPanelSubElement &e, ElementField field,
                 const std::string &arg)
{
    const bool digits = e.elementType == etDigits;
    switch (field) {
    case ElementField::X:
        e.x = IntOrZero(arg);
        break;
    case ElementField::Y:
        e.y = IntOrZero(arg);
        break;
    case ElementField::BmapOn:
        e.bmapon = BmapArgument(channel, arg);
        break;
    case ElementField::BmapOff:
        e.bmapoff = BmapArgument(channel, arg);
        break;
    case ElementField::BmapOver:
        e.bmapover = BmapArgument(channel, arg);
        break;
    case ElementField::FunctionOn:
        e.functionon = arg;
        break;
    case ElementField::FunctionOff:
        e.functionoff = arg;
        break;
    case ElementField::FunctionOver:
        e.functionover = arg;
        break;
    case ElementField::Len:
        if (digits)
            e.setFixedLen(FixedPointOrZero(arg));
        else
            e.setLen(IntOrZero(arg));
        break;
    case ElementField::Bmap:
        e.bmap = BmapArgument(channel, arg);
        break;
    case ElementField::Min:
        e.setMin(IntOrZero(arg));
        break;
    case ElementField::Max:
        e.setMax(IntOrZero(arg));
        break;
    case ElementField::Factor:
        if (digits)
            e.setFixedFactor(FixedPointOrZero(arg));
        else
            e.setFactor(IntOrZero(arg));
        break;
    case ElementField::Var:
        e.var = arg;
        break;
    case ElementField::Dx:
        e.setDx(IntOrZero(arg));
        break;
    case ElementField::Dy:
        e.setDy(IntOrZero(arg));
        break;
    case ElementField::VarX:
        e.varx = arg;
        break;
    case ElementField::VarY:
        e.vary = arg;
        break;
    case ElementField::Font:
        LoadFont(channel, arg, e.font);
        break;
    }
}

// The writer's name comment begins right after the argument it follows.
std::string CutNameComment(const std::string &arg)
{
    if (arg.size() < 2 || arg.compare(arg.size() - 2, 2, "/*") != 0)
        return arg;
    return Trim(arg.substr(0, arg.size() - 2));
}

void AddElement(TGSTCommon &channel, EditorModel &model, const ElementWord &word,
                const std::string &value, ReaderWindow &window)
{
    TPanelSubElement element;
    element.elementType = word.type;
    element.vertical = word.vertical;
    element.name = AsciiUpperCopy(word.word);

    std::vector<std::string> args;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        args.push_back(
            Trim(value.substr(start, comma == std::string::npos ? comma : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The writer's name comment follows the last argument; the name is next.
    const std::span<const ElementField> fields = ElementArguments(element.elementType);
    for (std::size_t position = 0; position < args.size(); ++position) {
        if (position < fields.size())
            SetArgument(channel, element, fields[position],
                        position + 1 == fields.size() ? CutNameComment(args[position])
                                                      : args[position]);
        else if (position == fields.size())
            element.name = args[position];
    }

    model.Elements.push_back(element);
    window.AddSelectorItem(element.name, word.image);
}

void ApplyPanelProperty(TGSTCommon &channel, EditorModel &model, const std::string &name,
                        const std::string &value, ReaderWindow &window)
{
    TPanelProperties &p = model.PanelProperties;
    if (name == "name")
        p.name = value;
    else if (name == "alpha")
        p.alpha = value;
    else if (name == "bmap")
        p.bmap = value;
    else if (name == "layer")
        p.layer = value;
    else if (name == "pos_x")
        p.pos_x = value;
    else if (name == "pos_y")
        p.pos_y = value;
    else if (name == "on_click")
        p.on_click = value;
    else if (name == "mouse_map")
        p.mouse_map = value;
    else if (name == "flags") {
        p.flags = value;
        ApplyPanelFlags(model, AsciiLowerCopy(value));
    } else if (const ElementWord *word = FindElementWord(name))
        AddElement(channel, model, *word, value, window);
}

void ApplyEntryProperty(TKivValueList &list, const std::string &name, const std::string &value)
{
    for (int i = 1; i < list.Count(); ++i) {
        if (AsciiLowerCopy(list.Entry(i).ValueName) == name) {
            list.Entry(i).ValueText = CutToLimit(value, TkivValue::MaxTextLength);
            return;
        }
    }
}

// As if the user had just entered the entry's value.
void PassToRules(TKivValueList &list, int index)
{
    if (index < 0 || index >= list.Count() || !list.OnObjectLeave)
        return;
    std::string newValue = list.Entry(index).ValueText;
    const std::string old = newValue + " ";
    bool leave = true;
    list.OnObjectLeave(&list, index, newValue, old, leave);
    if (index < list.Count())
        list.Entry(index).ValueText = CutToLimit(newValue, TkivValue::MaxTextLength);
}

int FirstEntryNamed(const TKivValueList &list, const std::string &name)
{
    for (int i = 1; i < list.Count(); ++i)
        if (EqualsNoCase(list.Entry(i).ValueName, name))
            return i;
    return -1;
}

std::vector<std::string> SourceLines(TGSTCommon &channel, const TGSTElement &record)
{
    if (IsActiveScriptFile(record.FileName, channel.GetActiveScript())) {
        ICodeSense control = channel.GetEditorControl();
        if (!control)
            throw std::runtime_error("The host gave no editor for the active script.");
        return SplitLines(control.GetText());
    }
    return SplitLines(ReadFileBytes(LocateFile(channel, record.FileName)));
}

void Read(TGSTCommon &channel, EditorModel &model, TKivValueList &list, ObjectKind kind,
          const std::string &entry, ReaderWindow &window)
{
    // 1. Locate.
    const std::string wanted = AsciiLowerCopy(entry);
    channel.ClearItems();
    channel.GetItems(KindWord(kind), wanted);
    std::optional<TGSTElement> record;
    for (const TGSTElement &item : channel.Items) {
        if (AsciiLowerCopy(item.Name) == wanted) {
            record = item;
            break;
        }
    }
    if (!record)
        return;

    const std::vector<std::string> lines = SourceLines(channel, *record);
    if (record->Line < 0 || std::size_t(record->Line) >= lines.size())
        throw std::runtime_error("The definition of " + record->Name + " is not at line " +
                                 std::to_string(record->Line + 1) + " of " + record->FileName +
                                 ", which has " + std::to_string(lines.size()) + " lines.");
    const std::string &header = lines[std::size_t(record->Line)];

    if (kind == ObjectKind::Panel) {
        model.Elements.clear();
        ResetPanel(model, false);
        window.ClearSelector();
        window.AddSelectorItem("Panel ", 0);
    }

    // 2. The name.
    const std::string name = HeaderName(header, kind);
    if (list.Count() > 0)
        list.Entry(0).ValueText = CutToLimit(name, TkivValue::MaxTextLength);
    if (kind == ObjectKind::Panel)
        model.PanelProperties.name = name;

    // 3. The property lines up to the first one holding "}".
    auto apply = [&](const std::string &rawName, const std::string &rawValue) {
        std::string property = AsciiLowerCopy(Trim(rawName));
        if (!property.empty() && property[0] == '{')
            property = Trim(property.substr(1));
        const std::string value = Trim(rawValue);
        if (kind == ObjectKind::Panel)
            ApplyPanelProperty(channel, model, property, value, window);
        else
            ApplyEntryProperty(list, property, value);
    };
    bool closed = false;
    for (std::size_t n = std::size_t(record->Line) + 1; n < lines.size(); ++n) {
        if (lines[n].find('}') != std::string::npos) {
            closed = true;
            break;
        }
        ScanLine(lines[n], apply);
    }
    if (!closed)
        dialogs().Message(
            window.Caption(),
            "The definition of " + record->Name + " in " + record->FileName +
                " has no closing \"}\"; it was read up to the last line of the file.");

    // 4. What the definition's values bring with them.
    switch (kind) {
    case ObjectKind::Panel:
        window.SetSelectorCaption(0, "Panel " + list.GetValue(0));
        ShowProperties(model, list, ShowPanel, [&window] { window.PanelShown(); });
        PassToRules(list, FirstEntryNamed(list, "bmap"));
        window.Redraw();
        window.PaintPreview();
        break;
    case ObjectKind::Text:
        PassToRules(list, model.FlagsIndex);
        PassToRules(list, FirstEntryNamed(list, "string"));
        window.Redraw();
        break;
    case ObjectKind::View:
        break;
    }

    list.SetEditorText(list.GetValue(list.SelectedIndex));
    list.update();
}

} // namespace

void ReadObject(TGSTCommon &channel, EditorModel &model, TKivValueList &list, ObjectKind kind,
                const std::string &entry, ReaderWindow &window)
{
    try {
        Read(channel, model, list, kind, entry, window);
    } catch (...) {
        window.SetSelectButtonEnabled(true);
        throw;
    }
    window.SetSelectButtonEnabled(true);
}

} // namespace velkora
