/*
 * Carries panel elements through the clipboard as script statements. Copying writes one statement
 * per element; pasting wraps the text in a temporary panel, parses it and accepts it as a whole or
 * refuses it with a reason. Names are made unique in a separate step, against the panel that
 * receives the elements.
 */
#include "editor/elementClipboard.h"

#include "model/elementFields.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/objectReader.h"
#include "script/objectWriter.h"

#include <set>
#include <span>

namespace velkora
{

// Writes the elements in the order of `indices`, one per line, and skips an index outside the
// list.
std::string ElementsText(const std::vector<TPanelSubElement> &elements,
                         const std::vector<int> &indices)
{
    std::string text;
    for (int i : indices)
        if (i >= 0 && std::size_t(i) < elements.size())
            text += FormatElement(elements[std::size_t(i)]) + "\r\n";
    return text;
}

PastedElements ParseElementsText(TGSTCommon *channel, const std::string &text)
{
    PastedElements pasted;
    // Returns a result with a refusal and no elements, so a caller never gets part of a paste.
    const auto refuse = [&](const std::string &why) {
        pasted.elements.clear();
        pasted.refusal = LangFormat(texts::EditorPasteNoElements, {why});
        return pasted;
    };
    // The statements are read as the body of a panel; a "}" of their own
    // would end that body early, and is no element.
    const std::string script = "panel clipboard {\n" + text + "\n}";
    ParsedDefinition parsed;
    try {
        parsed = ParseDefinitionText(script, 0, ObjectKind::Panel);
    } catch (const std::exception &e) {
        return refuse(e.what());
    }
    if (parsed.source.text.size() != script.size())
        return refuse("\"}\"");
    // Text without a single element, such as an empty clipboard, is refused with at most its first
    // 40 bytes as the reason.
    if (parsed.elements.empty())
        return refuse(text.substr(0, 40));
    // Marks the statements that became elements; the first one left unmarked refuses the whole
    // paste and is quoted in the reason.
    std::vector<bool> isElement(parsed.source.statements.size(), false);
    for (const ParsedElement &e : parsed.elements)
        isElement[std::size_t(e.statement)] = true;
    for (std::size_t k = 0; k < isElement.size(); ++k)
        if (!isElement[k]) {
            const ByteRange &range = parsed.source.statements[k].range;
            return refuse(script.substr(range.begin, range.size()));
        }
    // A name or expression where a number goes would be written back as 0:
    // what the script says is kept only for the statements read with the panel.
    for (const ParsedElement &e : parsed.elements) {
        std::span<const ElementFieldRow> rows = ElementFields(e.element.elementType);
        if (e.olderForm) {
            rows = OlderElementFields(e.element.elementType, e.arguments.size());
            if (rows.empty())
                rows = OlderElementFields(e.element.elementType, e.arguments.size() + 1);
        }
        // Arguments and field rows are matched by position, as far as both reach. Integer fields
        // must parse as 32-bit integers and fixed-point fields as reals with a point; other forms
        // accept any text.
        for (std::size_t i = 0; i < e.arguments.size() && i < rows.size(); ++i) {
            const std::string &argument = e.arguments[i];
            const bool number =
                rows[i].form == FieldForm::Integer
                    ? ParseInt32(argument).has_value()
                    : rows[i].form != FieldForm::FixedPoint || ParseReal(argument, '.').has_value();
            if (!number) {
                pasted.refusal = LangFormat(texts::EditorPasteNotANumber, {rows[i].name, argument});
                return pasted;
            }
        }
    }
    for (std::size_t k = 0; k < parsed.elements.size(); ++k) {
        TPanelSubElement element = parsed.elements[k].element;
        // The statement number belongs to the temporary script and would point at an unrelated
        // statement in the receiving panel's definition.
        element.sourceStatement = -1;
        // Without a channel the elements are still returned, but their resources are not loaded.
        if (channel)
            LoadElementResources(*channel, parsed, k, element);
        pasted.elements.push_back(std::move(element));
    }
    return pasted;
}

void MakeNamesUnique(const std::vector<TPanelSubElement> &existing,
                     std::vector<TPanelSubElement> &added)
{
    // Compared in lower case, so names that differ only in ASCII case count as the same.
    std::set<std::string> taken;
    for (const TPanelSubElement &e : existing)
        taken.insert(AsciiLowerCopy(e.name));
    for (TPanelSubElement &e : added) {
        if (e.name.empty())
            continue;
        std::string name = e.name;
        // With "Ok" present, adding "ok" twice gives "ok_2" and then "ok_3": the number is always
        // put after the original name, and each result is entered as taken before the next
        // element.
        for (int n = 2; taken.count(AsciiLowerCopy(name)); ++n)
            name = e.name + "_" + std::to_string(n);
        e.name = name;
        taken.insert(AsciiLowerCopy(name));
    }
}

} // namespace velkora
