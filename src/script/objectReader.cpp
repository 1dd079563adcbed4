/*
 * Finds an object's definition through the host and turns its statements into properties, elements
 * and resource names. ReadDefinition gets the host's record, and ReadDefinitionOf takes the text
 * from the editor control or from disk; both ways meet in ParseDefinitionText, which hands element
 * statements to AddElement. Properties, elements and unknown statements carry an index into
 * source.statements, and resources carry an index into elements, so the order of these lists must
 * not change after parsing. Bitmaps and fonts are loaded later, one element at a time, by
 * LoadElementResources.
 */
#include "script/objectReader.h"

#include "model/elementFields.h"
#include "model/propertyTables.h"
#include "platform/byteText.h"
#include "platform/filePath.h"
#include "platform/hostChannel.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/objectLookup.h"
#include "script/resourceLookup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

// The writer puts an element's name in a comment after its last argument:
// "/*,name,*/". Any other comment names nothing.
std::optional<std::string> NameComment(const std::string &comment)
{
    if (comment.size() < 4 || comment.compare(comment.size() - 2, 2, "*/") != 0)
        return std::nullopt;
    std::string inner(TrimBlanks(std::string_view(comment).substr(2, comment.size() - 4)));
    if (inner.empty() || inner.front() != ',')
        return std::nullopt;
    inner.erase(0, 1);
    if (!inner.empty() && inner.back() == ',')
        inner.pop_back();
    return std::string(TrimBlanks(inner));
}

void AddElement(ParsedDefinition &parsed, const ElementTypeRow &type,
                const SourceStatement &statement, int index)
{
    TPanelSubElement element;
    element.elementType = type.elementType;
    element.vertical = type.vertical;
    // The keyword is the name of last resort. An argument right after the last field replaces it,
    // and a name comment replaces both.
    element.name = type.keyword;
    element.sourceStatement = index;

    std::vector<std::string> args = SplitArguments(statement.value);
    std::span<const ElementFieldRow> fields = OlderElementFields(element.elementType, args.size());
    // Has to be taken before `fields` is pointed at the current form below, since a non-empty span
    // is the sign of an older form.
    const bool older = !fields.empty();
    if (older) {
        // What the older form leaves out is what a new element has there.
        for (const ElementFieldRow &row : ElementFields(element.elementType))
            SetFieldFromScript(element, row, row.startText);
    } else {
        fields = ElementFields(element.elementType);
    }
    for (std::size_t position = 0; position < args.size(); ++position) {
        if (position < fields.size()) {
            const ElementFieldRow &row = fields[position];
            SetFieldFromScript(element, row, args[position]);
            // The element is added after this loop, so elements.size() is already its index. An
            // empty argument is recorded too.
            if (row.form == FieldForm::Bitmap || row.form == FieldForm::Font)
                parsed.resources.push_back({parsed.elements.size(), row.field, args[position]});
        } else if (position == fields.size()) {
            // With eight fields, a ninth argument becomes the name and a tenth is ignored.
            element.name = args[position];
        }
    }
    if (const std::optional<std::string> name = NameComment(statement.trailingComment))
        element.name = *name;
    // Drops the name and anything after it, so that `arguments` holds field values only, matched
    // by position; a short statement keeps its fewer arguments.
    args.resize(std::min(args.size(), fields.size()));
    parsed.elements.push_back({element, type.picture, index, std::move(args), older});
}

// The definition in the active script, read line by line from its first
// line through the editor control, more lines each round until its "}" is
// among them: a big script is not copied whole for every read.
ParsedDefinition ParseFromControl(ICodeSense &control, int first, ObjectKind kind)
{
    std::string text;
    int next = first;
    bool atEnd = false;
    // The text grows by 16, then 32, then 64 lines and is parsed from its start each round, so
    // rounds see 16, 48 and 112 lines. Doubling keeps the repeated parsing of a long definition
    // small. The loop ends at the closing brace or at the end of the script.
    for (int chunk = 16;; chunk *= 2) {
        for (int i = 0; i < chunk && !atEnd; ++i) {
            try {
                text += control.GetLine(next);
            } catch (const CodeSenseError &e) {
                // Reading past the last line fails.
                if (e.Status() != GST_E_INVALIDARG)
                    throw;
                atEnd = true;
                break;
            }
            text += '\n';
            ++next;
        }
        // Not even the first line could be read, so the host's line number lies past the script's
        // end. The message counts lines from 1.
        if (next == first)
            throw DefinitionError(LangFormat(texts::CodeInfosNoLine, {std::to_string(first + 1)}));
        // The text begins at line `first` of the script, so `first` is passed both as the wanted
        // line and as the line the text starts at.
        ParsedDefinition parsed = ParseDefinitionText(text, first, kind, first);
        if (parsed.closed || atEnd)
            return parsed;
    }
}

} // namespace

ParsedDefinition ParseDefinitionText(std::string_view script, int line, ObjectKind kind,
                                     int firstLine)
{
    ParsedDefinition parsed;
    parsed.kind = kind;
    const PropertySet &set = PropertySetOf(kind);
    parsed.source = ParseDefinition(script, line, Traits(kind).word, firstLine);
    parsed.name = parsed.source.name;
    parsed.closed = parsed.source.closed;
    const std::vector<SourceStatement> &statements = parsed.source.statements;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const SourceStatement &st = statements[i];
        // Counts skipped statements as well, so it stays valid as an index into source.statements.
        const int index = static_cast<int>(i);
        // Statements in an inactive branch or without their ";" set nothing here, but they remain
        // in parsed.source.
        if (st.role != StatementRole::Property || !st.active || !st.terminated)
            continue;
        if (set.elements) {
            // Element keywords are tested before property names, so a word that is both counts as
            // an element.
            if (const ElementTypeRow *type = ElementTypeOfWord(st.key)) {
                AddElement(parsed, *type, st, index);
                continue;
            }
            // An older keyword is stored under its current name. A statement that matches no
            // property keeps its own keyword in `unknown`.
            const std::string key = CurrentName(set, st.key);
            if (!FindStatement(set, key)) {
                parsed.unknown.push_back({st.key, st.value, index});
                continue;
            }
            parsed.properties.push_back({key, st.value, index});
            continue;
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

std::optional<TGSTElement> FindDefinitionRecord(TGSTCommon &channel, ObjectKind kind,
                                                const std::string &entry)
{
    const std::string wanted = AsciiLowerCopy(entry);
    channel.ClearItems();
    channel.GetItems(Traits(kind).word, wanted);
    // The host's answer is compared again without regard to case, and the first match wins. It is
    // returned by value, so it stays usable when later lookups refill Items.
    for (const TGSTElement &item : channel.Items)
        if (AsciiLowerCopy(item.Name) == wanted)
            return item;
    return std::nullopt;
}

ParsedDefinition ReadDefinitionOf(TGSTCommon &channel, ObjectKind kind, const TGSTElement &record)
{
    ParsedDefinition parsed;
    // The active script is read from the control, so edits not yet saved are seen.
    if (IsActiveScriptFile(record.FileName, channel.GetActiveScript())) {
        ICodeSense control = channel.GetEditorControl();
        if (!control)
            throw std::runtime_error(LangString(texts::CodeInfosNoEditor));
        parsed = ParseFromControl(control, record.Line, kind);
    } else {
        parsed = ParseDefinitionText(ReadFileBytes(LocateFile(channel, record.FileName)),
                                     record.Line, kind);
    }
    // Filled in after parsing, as either branch replaces `parsed` as a whole. objectName is the
    // host's spelling, while parsed.name is the one in the header.
    parsed.objectName = record.Name;
    parsed.fileName = record.FileName;
    parsed.line = record.Line;
    return parsed;
}

std::optional<ParsedDefinition> ReadDefinition(TGSTCommon &channel, ObjectKind kind,
                                               const std::string &entry)
{
    const std::optional<TGSTElement> record = FindDefinitionRecord(channel, kind, entry);
    if (!record)
        return std::nullopt;
    try {
        // Parser errors gain the object and file name here; other exceptions pass through
        // unchanged.
        return ReadDefinitionOf(channel, kind, *record);
    } catch (const DefinitionError &e) {
        throw std::runtime_error(
            LangFormat(texts::CodeInfosCannotParse, {record->Name, record->FileName, e.what()}));
    }
}
void LoadElementResources(TGSTCommon &channel, const ParsedDefinition &parsed, std::size_t index,
                          TPanelSubElement &element)
{
    // The reader lists resources in element order, so an element's own are
    // found by halving rather than by a pass over a panel's thousands.
    struct ByElement {
        // equal_range compares in both directions, resource to index and index to resource, so
        // both overloads are needed.
        bool operator()(const ParsedResource &r, std::size_t i) const { return r.element < i; }
        bool operator()(std::size_t i, const ParsedResource &r) const { return i < r.element; }
    };
    // Relies on AddElement appending resources with rising element indices. For resources of
    // elements 0, 0 and 2, index 2 finds the last one, and index 1 gives an empty range that loads
    // nothing.
    const auto [first, last] =
        std::equal_range(parsed.resources.begin(), parsed.resources.end(), index, ByElement{});
    for (const ParsedResource &resource : std::span(first, last)) {
        if (resource.field == ElementField::Font)
            LoadFont(channel, resource.name, element.font);
        else if (resource.name.empty())
            BitmapField(element, resource.field) = TBmap(); // no bitmap: nothing to look up
        else
            BitmapField(element, resource.field) = LoadBmapRecord(channel, resource.name);
    }
}

} // namespace velkora
