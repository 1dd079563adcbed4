#include "script/objectReader.h"

#include "platform/GSTCommon.h"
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

bool NamesResource(ElementField field)
{
    switch (field) {
    case ElementField::BmapOn:
    case ElementField::BmapOff:
    case ElementField::BmapOver:
    case ElementField::Bmap:
    case ElementField::Font:
        return true;
    default:
        return false;
    }
}

TBmap &BmapField(TPanelSubElement &e, ElementField field)
{
    switch (field) {
    case ElementField::BmapOn:
        return e.bmapon;
    case ElementField::BmapOff:
        return e.bmapoff;
    case ElementField::BmapOver:
        return e.bmapover;
    default:
        return e.bmap;
    }
}

void SetArgument(TPanelSubElement &e, ElementField field, const std::string &arg)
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
    case ElementField::BmapOff:
    case ElementField::BmapOver:
    case ElementField::Bmap:
        BmapField(e, field).name = arg;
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
        e.font.name = arg;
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

void AddElement(ParsedDefinition &parsed, const ElementWord &word, const std::string &value)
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
        if (position < fields.size()) {
            const std::string arg =
                position + 1 == fields.size() ? CutNameComment(args[position]) : args[position];
            SetArgument(element, fields[position], arg);
            if (NamesResource(fields[position]))
                parsed.resources.push_back({parsed.elements.size(), fields[position], arg});
        } else if (position == fields.size()) {
            element.name = args[position];
        }
    }
    parsed.elements.push_back({element, word.image});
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

} // namespace

ParsedDefinition ParseDefinitionLines(const std::vector<std::string> &lines, std::size_t header,
                                      ObjectKind kind)
{
    ParsedDefinition parsed;
    parsed.kind = kind;
    if (header >= lines.size())
        throw std::out_of_range("no header line to read");
    parsed.name = HeaderName(lines[header], kind);

    // The property lines up to the first one holding "}".
    auto apply = [&](const std::string &rawName, const std::string &rawValue) {
        std::string property = AsciiLowerCopy(Trim(rawName));
        if (!property.empty() && property[0] == '{')
            property = Trim(property.substr(1));
        const std::string value = Trim(rawValue);
        if (kind == ObjectKind::Panel) {
            if (const ElementWord *word = FindElementWord(property)) {
                AddElement(parsed, *word, value);
                return;
            }
        }
        parsed.properties.push_back({property, value});
    };
    parsed.closed = false;
    for (std::size_t n = header + 1; n < lines.size(); ++n) {
        if (lines[n].find('}') != std::string::npos) {
            parsed.closed = true;
            break;
        }
        ScanLine(lines[n], apply);
    }
    return parsed;
}

std::optional<ParsedDefinition> ReadDefinition(TGSTCommon &channel, ObjectKind kind,
                                               const std::string &entry)
{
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
        return std::nullopt;

    const std::vector<std::string> lines = SourceLines(channel, *record);
    if (record->Line < 0 || std::size_t(record->Line) >= lines.size())
        throw std::runtime_error("The definition of " + record->Name + " is not at line " +
                                 std::to_string(record->Line + 1) + " of " + record->FileName +
                                 ", which has " + std::to_string(lines.size()) + " lines.");
    ParsedDefinition parsed = ParseDefinitionLines(lines, std::size_t(record->Line), kind);
    parsed.objectName = record->Name;
    parsed.fileName = record->FileName;
    parsed.line = record->Line;
    return parsed;
}

void LoadElementResources(TGSTCommon &channel, const ParsedDefinition &parsed, std::size_t index,
                          TPanelSubElement &element)
{
    for (const ParsedResource &resource : parsed.resources) {
        if (resource.element != index)
            continue;
        if (resource.field == ElementField::Font)
            LoadFont(channel, resource.name, element.font);
        else if (resource.name.empty())
            BmapField(element, resource.field) = TBmap(); // no bitmap: nothing to look up
        else
            BmapField(element, resource.field) = LoadBmapRecord(channel, resource.name);
    }
}

} // namespace velkora
