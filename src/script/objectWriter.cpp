/*
 * Builds script text from an EditorModel by two routes. FormatObject writes a definition from
 * scratch, while FormatObjectOver hands WriteDefinition the source, the baseline content and the
 * content as it is now. Both contents come from ObjectContent, so a difference between them stands
 * for an edit and not for another way of formatting. That requires MakeOrigin to run right after
 * reading, before the model is edited. Elements are tied to the script by sourceStatement, the key
 * of the maps in DefinitionOrigin.
 */
#include "script/objectWriter.h"

#include "model/elementFields.h"
#include "model/kivValues.h"
#include "model/propertyTables.h"
#include "platform/byteText.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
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

// Throws for an element type without a row, so ElementLine and ElementValue, which both call it,
// give no text for an unknown type.
std::string ElementKeyword(const TPanelSubElement &e)
{
    if (const ElementTypeRow *type = ElementTypeOf(e))
        return type->keyword;
    throw std::runtime_error(
        LangFormat(texts::CodeInfosUnknownElementType, {e.name, std::to_string(e.elementType)}));
}

} // namespace

namespace
{

// Gives one text per row, in the order of the rows. ObjectContent compares such lists by position,
// which makes sense only for lists made from the same rows.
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
    // An empty name skips this test, as front() and back() need a character, and counts as
    // writable.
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
    // The separator keeps the borders between arguments: without it "1", "23" and "12", "3" would
    // both join to "123" and look like the same element.
    for (const std::string &a : arguments)
        value += '\x1f' + a;
    return value + '\x1f' + e.name;
}

// One of the statements before and of the flags group, as the value list
// shows it.
struct OwnStatement {
    std::string name; // as shown
    std::string value;
    std::string defaultText;
    bool flags;
};

// The object's name and its own statements, from its record and its
// property set, whatever the list shows.
std::string ObjectName(const EditorModel &model, ObjectKind kind)
{
    return CutToLimit(RecordText(model, PropertySetOf(kind).plain.front().member),
                      TkivValue::MaxTextLength);
}

std::vector<OwnStatement> OwnStatements(const EditorModel &model, ObjectKind kind)
{
    std::vector<OwnStatement> out;
    const PropertySet &set = PropertySetOf(kind);
    const auto add = [&](const PropertyRow &row, bool flags) {
        out.push_back({ApplyCharCase(row.name),
                       CutToLimit(RecordText(model, row.member), TkivValue::MaxTextLength),
                       row.defaultText, flags});
    };
    // The first row, the name, stands in the header.
    for (std::size_t i = 1; i < set.plain.size(); ++i)
        if (EditionHas(set.plain[i].editions))
            add(set.plain[i], false);
    add(set.group, true);
    return out;
}

// The names of the flags the editor has an entry for.
std::vector<std::string> KnownFlags(ObjectKind kind)
{
    std::vector<std::string> names;
    // A flag this edition lacks is left out here, so MergedFlags treats it as unknown and carries
    // it over from the script.
    for (const PropertyRow &row : PropertySetOf(kind).flags)
        if (EditionHas(row.editions))
            names.push_back(row.name);
    return names;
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
    // There is no break on a match, so a later flags statement takes the place of an earlier one.
    for (const SourceStatement &st : origin.source.statements)
        if (st.key == "flags" && st.active && st.terminated && st.role == StatementRole::Property)
            found = &st;
    return found;
}

// The flags the user chose plus those of the script the editor has no entry
// for (a text's "d3d" or "filter"), which would be lost otherwise.
std::string MergedFlags(const std::string &chosen, const std::vector<std::string> &known,
                        const DefinitionOrigin *origin)
{
    if (!origin)
        return chosen;
    const SourceStatement *read = ReadFlags(*origin);
    if (!read)
        return chosen;
    // With "visible" chosen and known, a script's "visible, d3d" gives "visible, d3d". A known
    // word missing from `chosen` is not added back, which is how switching a flag off takes
    // effect.
    std::string merged = chosen;
    for (const std::string &word : Words(read->value)) {
        if (std::any_of(known.begin(), known.end(),
                        [&](const std::string &name) { return EqualsNoCase(name, word); }))
            continue;
        if (!merged.empty())
            merged += ", ";
        merged += word;
    }
    return merged;
}

} // namespace

DefinitionContent ObjectContent(const EditorModel &model, ObjectKind kind,
                                const DefinitionOrigin *origin)
{
    DefinitionContent c;
    c.name = ObjectName(model, kind);
    c.header = ApplyCharCase(BlockKeyword(kind)) + c.name + " {";
    for (const OwnStatement &st : OwnStatements(model, kind)) {
        const std::string key = AsciiLowerCopy(st.name);
        std::string value = st.value;
        if (st.flags)
            value = MergedFlags(value, KnownFlags(kind), origin);
        // Flags the editor does not know keep the statement even when every
        // known one is off.
        if (st.value == st.defaultText && !(st.flags && !value.empty()))
            continue;
        // The value kept for comparison is st.value, without the words carried over from the
        // script; only the text contains those.
        c.properties.push_back({key, st.value, ApplyCharCase(st.name) + " = " + value + ";", -1});
    }
    if (!PropertySetOf(kind).elements)
        return c;
    for (const TPanelSubElement &e : model.Elements) {
        // An element read in an older form is written in it while it fits.
        std::span<const ElementFieldRow> rows = ElementFields(e.elementType);
        // Stays true for an element with no older form on record. When the older form is not found
        // or the values no longer fit it, the current rows apply and the script's texts are not
        // reused, because their positions belong to the other form.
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
        // `now` goes into the value that tells an edit, `written` into the line. Keeping them
        // apart lets the line take the script's spelling without looking like a change.
        const std::vector<std::string> now = ArgumentTexts(e, rows);
        std::vector<std::string> written = now;
        if (origin && e.sourceStatement >= 0 && readForm) {
            const auto read = origin->readArguments.find(e.sourceStatement);
            const auto script = origin->writtenArguments.find(e.sourceStatement);
            // If the script has "010" and the editor wrote the value it read as "10", a `now` of
            // "10" puts "010" back, while "12" stays "12". The index tests cover lists of
            // different lengths.
            if (read != origin->readArguments.end() && script != origin->writtenArguments.end())
                for (std::size_t i = 0; i < written.size(); ++i)
                    if (i < read->second.size() && i < script->second.size() &&
                        read->second[i] == now[i])
                        written[i] = script->second[i];
        }
        // c.elements.size() is the index the push_back below gives this element, so the refusal
        // must be stored first. It is recorded and not thrown, unlike in FormatElement, so
        // MakeOrigin can still build a baseline for an object with such a name.
        if (std::string refusal = NameRefusal(e); !refusal.empty())
            c.refusals[c.elements.size()] = std::move(refusal);
        c.elements.push_back({AsciiLowerCopy(ElementKeyword(e)), ElementValue(e, now),
                              ElementLine(e, written), e.sourceStatement});
    }
    return c;
}

DefinitionOrigin MakeOrigin(const ParsedDefinition &parsed, const EditorModel &model)
{
    DefinitionOrigin origin;
    origin.kind = parsed.kind;
    origin.source = parsed.source;
    for (const ParsedElement &e : parsed.elements) {
        origin.writtenArguments[e.statement] = e.arguments;
        // The argument count selects the older form. It is stored as well, so that ObjectContent
        // can find the same rows again.
        if (e.olderForm) {
            origin.olderForms[e.statement] = e.arguments.size();
            origin.readArguments[e.statement] = ArgumentTexts(
                e.element, OlderElementFields(e.element.elementType, e.arguments.size()));
        } else {
            origin.readArguments[e.statement] = ArgumentTexts(e.element);
        }
    }
    // Must come after the loop: ObjectContent reads the three maps through &origin. With them
    // empty, an element in an older form would get its baseline from the current rows and could
    // later seem edited.
    origin.baseline = ObjectContent(model, parsed.kind, &origin);
    return origin;
}

std::string FormatObjectOver(const DefinitionOrigin &origin, const EditorModel &model)
{
    // On this route an element name that cannot be written makes FormatElement throw
    // DefinitionRefused.
    if (!origin.source.closed)
        return FormatObject(model, origin.kind);
    return WriteDefinition(origin.source, origin.baseline,
                           ObjectContent(model, origin.kind, &origin));
}

std::string FormatObject(const EditorModel &model, ObjectKind kind)
{
    // Nothing is put between keyword and name, so a blank between them has to come from
    // blockKeyword itself.
    std::string out = ApplyCharCase(BlockKeyword(kind)) + ObjectName(model, kind) + " {";
    for (const OwnStatement &st : OwnStatements(model, kind)) {
        if (st.value == st.defaultText)
            continue;
        out += "\r\n  " + ApplyCharCase(st.name) + " = " + st.value + ";";
    }
    if (PropertySetOf(kind).elements)
        for (const TPanelSubElement &e : model.Elements)
            out += "\r\n  " + FormatElement(e);
    out += "\r\n}";
    return out;
}

} // namespace velkora
