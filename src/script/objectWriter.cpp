#include "script/objectWriter.h"

#include "model/elementFields.h"
#include "model/propertyTables.h"
#include "model/kivValues.h"
#include "platform/byteText.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/objectReader.h"

#include <algorithm>
#include <stdexcept>

namespace velkora
{

namespace
{

const char *BlockKeyword(ObjectKind kind)
{
    return Traits(kind).blockKeyword;
}

std::string ElementKeyword(const TPanelSubElement &e)
{
    if (const ElementTypeRow *type = ElementTypeOf(e))
        return type->keyword;
    throw std::runtime_error(LangFormat(texts::CodeInfosUnknownElementType,
                                        {e.name, std::to_string(e.elementType)}));
}

} // namespace

namespace
{

std::vector<std::string> ArgumentTexts(const TPanelSubElement &e,
                                       std::span<const ElementFieldRow> rows)
{
    std::vector<std::string> texts;
    for (const ElementFieldRow &row : rows)
        texts.push_back(FieldScriptText(e, row));
    return texts;
}

std::vector<std::string> ArgumentTexts(const TPanelSubElement &e)
{
    return ArgumentTexts(e, ElementFields(e.elementType));
}

std::string ElementLine(const TPanelSubElement &e, const std::vector<std::string> &arguments)
{
    std::string joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            joined += ", ";
        joined += arguments[i];
    }
    const std::string keyword = ElementKeyword(e);
    // An element read without a name carries its type word as a label; only
    // a name of the user's own goes into the comment.
    const bool named = e.name != keyword;
    return ApplyCharCase(keyword) + " = " + joined + (named ? "/*," + e.name + ",*/;" : ";");
}

} // namespace

bool WritableElementName(std::string_view name)
{
    if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back())))
        return false;
    return name.find("*/") == std::string_view::npos &&
           name.find_first_of("\r\n") == std::string_view::npos;
}

namespace
{

std::string NameRefusal(const TPanelSubElement &e)
{
    return WritableElementName(e.name) ? std::string()
                                       : LangFormat(texts::PaneleditorNameCannotBeWritten, {e.name});
}

} // namespace

std::string FormatElement(const TPanelSubElement &e)
{
    if (const std::string refusal = NameRefusal(e); !refusal.empty())
        throw DefinitionRefused(refusal);
    return ElementLine(e, ArgumentTexts(e));
}

namespace
{

// What tells an element's edit: letter case of the keyword aside, its type,
// its arguments and its name.
std::string ElementValue(const TPanelSubElement &e, const std::vector<std::string> &arguments)
{
    std::string value = AsciiLowerCopy(ElementKeyword(e));
    for (const std::string &a : arguments)
        value += '\x1f' + a;
    return value + '\x1f' + e.name;
}

std::vector<std::string> Words(const std::string &list)
{
    std::vector<std::string> words;
    for (const std::string &w : SplitArguments(list))
        if (!w.empty())
            words.push_back(w);
    return words;
}

// The flags statement as the script last set it, outside IFDEF blocks.
const SourceStatement *ReadFlags(const DefinitionOrigin &origin)
{
    const SourceStatement *found = nullptr;
    for (const SourceStatement &st : origin.source.statements)
        if (st.key == "flags" && st.active && st.terminated && st.role == StatementRole::Property)
            found = &st;
    return found;
}

// The flags the user chose plus those of the script the editor has no entry
// for (a text's "d3d" or "filter"), which would be lost otherwise.
std::string MergedFlags(const std::string &chosen, const TKivValues &list, int group,
                        const DefinitionOrigin *origin)
{
    if (!origin)
        return chosen;
    const SourceStatement *read = ReadFlags(*origin);
    if (!read)
        return chosen;
    std::string merged = chosen;
    for (const std::string &word : Words(read->value)) {
        bool known = false;
        for (int i = group + 1; i < list.Count(); ++i)
            if ((list.Entry(i).TypeFlags & vfChild) && list.Entry(i).ParentIndex == group &&
                EqualsNoCase(list.Entry(i).ValueName, word))
                known = true;
        if (known)
            continue;
        if (!merged.empty())
            merged += ", ";
        merged += word;
    }
    return merged;
}

} // namespace

DefinitionContent ObjectContent(const EditorModel &model, const TKivValues &list, ObjectKind kind,
                                const DefinitionOrigin *origin)
{
    DefinitionContent c;
    c.name = list.GetValue(0);
    c.header = ApplyCharCase(BlockKeyword(kind)) + c.name + " {";
    const int last = std::min({model.FlagsIndex, DefaultsCount - 1, list.Count() - 1});
    for (int n = 1; n <= last; ++n) {
        const TkivValue &entry = list.Entry(n);
        const std::string key = AsciiLowerCopy(entry.ValueName);
        std::string value = entry.ValueText;
        const bool flags = n == model.FlagsIndex && key == "flags";
        if (flags)
            value = MergedFlags(value, list, n, origin);
        // Flags the editor does not know keep the statement even when every
        // known one is off.
        if (entry.ValueText == model.Defaults[static_cast<std::size_t>(n)] &&
            !(flags && !value.empty()))
            continue;
        c.properties.push_back(
            {key, entry.ValueText, ApplyCharCase(entry.ValueName) + " = " + value + ";", -1});
    }
    if (kind != ObjectKind::Panel)
        return c;
    for (const TPanelSubElement &e : model.Elements) {
        // An element read in an older form is written in it while it fits.
        std::span<const ElementFieldRow> rows = ElementFields(e.elementType);
        bool readForm = true;
        if (origin && e.sourceStatement >= 0) {
            const auto older = origin->olderForms.find(e.sourceStatement);
            if (older != origin->olderForms.end()) {
                const std::span<const ElementFieldRow> form =
                    OlderElementFields(e.elementType, older->second);
                readForm = !form.empty() && FitsElementForm(e, form);
                if (readForm)
                    rows = form;
            }
        }
        const std::vector<std::string> now = ArgumentTexts(e, rows);
        std::vector<std::string> written = now;
        if (origin && e.sourceStatement >= 0 && readForm) {
            const auto read = origin->readArguments.find(e.sourceStatement);
            const auto script = origin->writtenArguments.find(e.sourceStatement);
            if (read != origin->readArguments.end() && script != origin->writtenArguments.end())
                for (std::size_t i = 0; i < written.size(); ++i)
                    if (i < read->second.size() && i < script->second.size() &&
                        read->second[i] == now[i])
                        written[i] = script->second[i];
        }
        if (std::string refusal = NameRefusal(e); !refusal.empty())
            c.refusals[c.elements.size()] = std::move(refusal);
        c.elements.push_back({AsciiLowerCopy(ElementKeyword(e)), ElementValue(e, now),
                              ElementLine(e, written), e.sourceStatement});
    }
    return c;
}

DefinitionOrigin MakeOrigin(const ParsedDefinition &parsed, const EditorModel &model,
                            const TKivValues &list)
{
    DefinitionOrigin origin;
    origin.kind = parsed.kind;
    origin.source = parsed.source;
    for (const ParsedElement &e : parsed.elements) {
        origin.writtenArguments[e.statement] = e.arguments;
        if (e.olderForm) {
            origin.olderForms[e.statement] = e.arguments.size();
            origin.readArguments[e.statement] = ArgumentTexts(
                e.element, OlderElementFields(e.element.elementType, e.arguments.size()));
        } else {
            origin.readArguments[e.statement] = ArgumentTexts(e.element);
        }
    }
    origin.baseline = ObjectContent(model, list, parsed.kind, &origin);
    return origin;
}

std::string FormatObjectOver(const DefinitionOrigin &origin, const EditorModel &model,
                             const TKivValues &list)
{
    if (!origin.source.closed)
        return FormatObject(model, list, origin.kind);
    return WriteDefinition(origin.source, origin.baseline,
                           ObjectContent(model, list, origin.kind, &origin));
}

std::string FormatObject(const EditorModel &model, const TKivValues &list, ObjectKind kind)
{
    std::string out = ApplyCharCase(BlockKeyword(kind)) + list.GetValue(0) + " {";
    // Defaults has 28 places, so no property index beyond 27 is ever written.
    const int last = std::min({model.FlagsIndex, DefaultsCount - 1, list.Count() - 1});
    for (int n = 1; n <= last; ++n) {
        const TkivValue &entry = list.Entry(n);
        if (entry.ValueText == model.Defaults[static_cast<std::size_t>(n)])
            continue;
        out += "\r\n  " + ApplyCharCase(entry.ValueName) + " = " + entry.ValueText + ";";
    }
    if (kind == ObjectKind::Panel)
        for (const TPanelSubElement &e : model.Elements)
            out += "\r\n  " + FormatElement(e);
    out += "\r\n}";
    return out;
}

} // namespace velkora
