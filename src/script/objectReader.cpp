#include "script/objectReader.h"

#include "platform/GSTCommon.h"
#include "platform/filepath.h"
#include "platform/numberformat.h"
#include "platform/textcase.h"
#include "script/CodeInfos.h"
#include "script/CodeInfosResources.h"
#include "script/elementArguments.h"

#include <algorithm>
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

// The writer puts an element's name in a comment after its last argument:
// "/*,name,*/". Any other comment names nothing.
std::optional<std::string> NameComment(const std::string &comment)
{
    if (comment.size() < 4 || comment.compare(comment.size() - 2, 2, "*/") != 0)
        return std::nullopt;
    std::string inner = Trim(comment.substr(2, comment.size() - 4));
    if (inner.empty() || inner.front() != ',')
        return std::nullopt;
    inner.erase(0, 1);
    if (!inner.empty() && inner.back() == ',')
        inner.pop_back();
    return Trim(inner);
}

void AddElement(ParsedDefinition &parsed, const ElementWord &word, const SourceStatement &statement,
                int index)
{
    TPanelSubElement element;
    element.elementType = word.type;
    element.vertical = word.vertical;
    element.name = AsciiUpperCopy(word.word);
    element.sourceStatement = index;

    std::vector<std::string> args = SplitArguments(statement.value);
    const std::span<const ElementField> fields = ElementArguments(element.elementType);
    for (std::size_t position = 0; position < args.size(); ++position) {
        if (position < fields.size()) {
            SetArgument(element, fields[position], args[position]);
            if (NamesResource(fields[position]))
                parsed.resources.push_back(
                    {parsed.elements.size(), fields[position], args[position]});
        } else if (position == fields.size()) {
            element.name = args[position];
        }
    }
    if (const std::optional<std::string> name = NameComment(statement.trailingComment))
        element.name = *name;
    args.resize(std::min(args.size(), fields.size()));
    parsed.elements.push_back({element, word.image, index, std::move(args)});
}

bool IsPanelProperty(const std::string &key)
{
    static const char *const names[] = {"name",  "alpha",    "bmap",      "layer", "pos_x",
                                        "pos_y", "on_click", "mouse_map", "flags"};
    return std::any_of(std::begin(names), std::end(names), [&](const char *n) { return key == n; });
}

// The text of the script that holds the record.
std::string SourceText(TGSTCommon &channel, const TGSTElement &record)
{
    if (IsActiveScriptFile(record.FileName, channel.GetActiveScript())) {
        ICodeSense control = channel.GetEditorControl();
        if (!control)
            throw std::runtime_error("The host gave no editor for the active script.");
        return control.GetText();
    }
    return ReadFileBytes(LocateFile(channel, record.FileName));
}

} // namespace

std::string DefinitionKeyword(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Panel:
        return "panel";
    case ObjectKind::View:
        return "view";
    case ObjectKind::Text:
        break;
    }
    return "text";
}

ParsedDefinition ParseDefinitionText(std::string_view script, int line, ObjectKind kind)
{
    ParsedDefinition parsed;
    parsed.kind = kind;
    parsed.source = ParseDefinition(script, line, DefinitionKeyword(kind));
    parsed.name = parsed.source.name;
    parsed.closed = parsed.source.closed;
    const std::vector<SourceStatement> &statements = parsed.source.statements;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const SourceStatement &st = statements[i];
        const int index = static_cast<int>(i);
        if (st.role != StatementRole::Property || !st.active || !st.terminated)
            continue;
        if (kind == ObjectKind::Panel) {
            if (const ElementWord *word = FindElementWord(st.key)) {
                AddElement(parsed, *word, st, index);
                continue;
            }
            if (!IsPanelProperty(st.key)) {
                parsed.unknown.push_back({st.key, st.value, index});
                continue;
            }
        } else if (st.key.empty()) {
            parsed.unknown.push_back({st.key, st.value, index});
            continue;
        }
        parsed.properties.push_back({st.key, st.value, index});
    }
    return parsed;
}

ParsedDefinition ParseDefinitionLines(const std::vector<std::string> &lines, std::size_t header,
                                      ObjectKind kind)
{
    if (header >= lines.size())
        throw std::out_of_range("no header line to read");
    std::string script;
    for (const std::string &line : lines) {
        script += line;
        script += '\n';
    }
    return ParseDefinitionText(script, static_cast<int>(header), kind);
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

    const std::string script = SourceText(channel, *record);
    ParsedDefinition parsed;
    try {
        parsed = ParseDefinitionText(script, record->Line, kind);
    } catch (const DefinitionError &e) {
        throw std::runtime_error("The definition of " + record->Name + " in " + record->FileName +
                                 " cannot be read: " + e.what());
    }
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
