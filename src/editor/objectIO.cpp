/*
 * Carries an object between its script definition and the editor. Reading resets the model's
 * record, fills it from the parsed statements, rebuilds the elements together with their selector
 * items, and then lets the object's kind load what belongs to it. The origin made from that
 * reading can later be handed to the writing side, which formats the object over its old
 * definition. Writing ends with the panel's properties shown, whether the formatting succeeds or
 * throws.
 */
#include "editor/objectIO.h"

#include "editor/editorKind.h"
#include "editor/propertyRules.h"
#include "editor/propertySets.h"
#include "model/kivValues.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/objectLookup.h"
#include "script/objectWriter.h"
#include "script/resourceLookup.h"

#include <optional>

namespace velkora
{
void ApplyReadDefinition(TGSTCommon &channel, EditorModel &model, TKivValues &list,
                         const ParsedDefinition &parsed, ReaderWindow &window)
{
    const ObjectKind kind = parsed.kind;
    const PropertySet &set = PropertySetOf(kind);
    const EditorKind &strategy = KindOf(kind);
    struct Fill {
        // The destructor ends the fill even when loading an element throws, so each
        // SelectorFillBegins is matched by its SelectorFillEnds.
        explicit Fill(ReaderWindow &w) : window(w) { window.SelectorFillBegins(); }
        Fill(const Fill &) = delete;
        ~Fill() { window.SelectorFillEnds(); }
        ReaderWindow &window;
    };
    std::optional<Fill> fill;
    if (set.elements) {
        fill.emplace(window);
        model.Elements.clear();
        window.ClearSelector();
        // The panel takes item 0, so the element at index i, appended further down, becomes item i
        // + 1.
        window.AddSelectorItem(strategy.SelectorItem(""), 0);
    }

    // What the definition leaves out is at its default, not at what the
    // previous object had.
    ResetRecord(model, kind, false);
    SetRecordText(model, set.plain.front().member, parsed.name);
    // Statements that match no row of the set are passed over. Where two name the same member, the
    // later one wins.
    for (const ParsedProperty &property : parsed.properties)
        if (const PropertyRow *row = FindStatement(set, property.name))
            SetRecordText(model, row->member, property.value);
    std::string flags = RecordText(model, set.group.member);
    // Here the text is replaced by the flag names found in it, cut to the entry limit first; sets
    // with flagsAsWritten keep what the script says.
    if (!set.flagsAsWritten) {
        flags = FlagNamesIn(set, CutToLimit(flags, TkivValue::MaxTextLength));
        SetRecordText(model, set.group.member, flags);
    }
    // Must follow the text handling above, since the record's flags are set from the resulting
    // text, in lower case.
    SetRecordFlags(model, kind, AsciiLowerCopy(flags));

    for (std::size_t i = 0; i < parsed.elements.size(); ++i) {
        // Worked on as a copy, so its bitmaps and fonts are loaded before it enters the model; if
        // the loading throws, no half-filled element is added.
        TPanelSubElement element = parsed.elements[i].element;
        LoadElementResources(channel, parsed, i, element);
        model.Elements.push_back(element);
        window.AddSelectorItem(element.name, parsed.elements[i].selectorImage);
    }
    // Ends the selector fill now and not at the end of the function, because the kind's Read below
    // sets captions and redraws.
    fill.reset();
    if (!set.elements)
        ShowRecordInEntries(model, list);

    if (!parsed.closed)
        dialogs().Message(window.Caption(), LangFormat(texts::CodeInfosUnclosed,
                                                       {parsed.objectName, parsed.fileName}));

    // What the object brings with it: a panel has its bitmap and a text its strings.
    strategy.Read(channel, model, list, window);
    window.EntriesChanged();
}

std::optional<DefinitionOrigin> ReadObject(TGSTCommon &channel, EditorModel &model,
                                           TKivValues &list, ObjectKind kind,
                                           const std::string &entry, ReaderWindow &window)
{
    std::optional<DefinitionOrigin> origin;
    try {
        if (const std::optional<ParsedDefinition> parsed = ReadDefinition(channel, kind, entry)) {
            ApplyReadDefinition(channel, model, list, *parsed, window);
            // Made after the model is filled, as the origin is built from the definition and the
            // model together.
            origin = MakeOrigin(*parsed, model);
        }
    } catch (...) {
        window.SetSelectButtonEnabled(true);
        throw;
    }
    window.SetSelectButtonEnabled(true);
    return origin;
}

std::string WriteObject(EditorModel &model, TKivValues &list, ObjectKind kind,
                        const std::function<void()> &whenPanelShown, const DefinitionOrigin *origin)
{
    // The panel is written from its record; the list shows the panel after
    // a write, whatever it showed before, refused writes included.
    const auto showPanel = [&] { ShowProperties(model, list, ShowPanel, whenPanelShown); };
    std::string text;
    try {
        // An origin of another kind is not written over; the object is then formatted afresh, as
        // if there were none.
        text = origin && origin->kind == kind ? FormatObjectOver(*origin, model)
                                              : FormatObject(model, kind);
    } catch (...) {
        showPanel();
        throw;
    }
    showPanel();
    return text;
}

} // namespace velkora
