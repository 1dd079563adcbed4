#include "editor/objectIO.h"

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
namespace
{

void ApplyPanelProperty(EditorModel &model, const ParsedProperty &property)
{
    const PropertyRow *row = FindPanelStatement(property.name);
    if (!row || !InRecord(row->member))
        return;
    SetRecordText(model.PanelProperties, row->member, property.value);
    if (row == &PanelPropertySet().group)
        ApplyPanelFlags(model, AsciiLowerCopy(property.value));
}

void ApplyEntryProperty(TKivValues &list, const ParsedProperty &property)
{
    for (int i = 1; i < list.Count(); ++i) {
        if (AsciiLowerCopy(list.Entry(i).ValueName) == property.name) {
            list.Entry(i).ValueText = CutToLimit(property.value, TkivValue::MaxTextLength);
            return;
        }
    }
}

} // namespace

void ApplyReadDefinition(TGSTCommon &channel, EditorModel &model, TKivValues &list,
                         const ParsedDefinition &parsed, ReaderWindow &window)
{
    const ObjectKind kind = parsed.kind;
    struct Fill {
        explicit Fill(ReaderWindow &w) : window(w) { window.SelectorFillBegins(); }
        Fill(const Fill &) = delete;
        ~Fill() { window.SelectorFillEnds(); }
        ReaderWindow &window;
    };
    std::optional<Fill> fill;
    if (kind == ObjectKind::Panel) {
        fill.emplace(window);
        model.Elements.clear();
        ResetPanel(model, false);
        window.ClearSelector();
        window.AddSelectorItem("Panel ", 0);
    }

    if (list.Count() > 0)
        list.Entry(0).ValueText = CutToLimit(parsed.name, TkivValue::MaxTextLength);
    if (kind == ObjectKind::Panel) {
        model.PanelProperties.name = parsed.name;
        for (const ParsedProperty &property : parsed.properties)
            ApplyPanelProperty(model, property);
        for (std::size_t i = 0; i < parsed.elements.size(); ++i) {
            TPanelSubElement element = parsed.elements[i].element;
            LoadElementResources(channel, parsed, i, element);
            model.Elements.push_back(element);
            window.AddSelectorItem(element.name, parsed.elements[i].selectorImage);
        }
        fill.reset();
    } else {
        // What the definition leaves out is at its default, not at what the
        // previous object had.
        for (int n = 1; n < list.Count(); ++n) {
            if (n <= model.FlagsIndex && n < DefaultsCount)
                list.Entry(n).ValueText = model.Defaults[static_cast<std::size_t>(n)];
            else if (list.Entry(n).TypeFlags & vfChild)
                list.Entry(n).ValueText = "false";
        }
        for (const ParsedProperty &property : parsed.properties)
            ApplyEntryProperty(list, property);
    }

    if (!parsed.closed)
        dialogs().Message(window.Caption(), LangFormat(texts::CodeInfosUnclosed,
                                                       {parsed.objectName, parsed.fileName}));

    // What the entries bring with them: the flag entries show what the flags
    // say, a panel has its bitmap and a text its strings.
    if (kind != ObjectKind::Panel && model.FlagsIndex > 0 && model.FlagsIndex < list.Count()) {
        TkivValue &group = list.Entry(model.FlagsIndex);
        group.ValueText = CutToLimit(ApplyFlagsText(list, model.FlagsIndex, group.ValueText),
                                     TkivValue::MaxTextLength);
    }
    switch (kind) {
    case ObjectKind::Panel:
        window.SetSelectorCaption(0, "Panel " + list.GetValue(0));
        ShowProperties(model, list, ShowPanel, [&window] { window.PanelShown(); });
        {
            WaitCursor wait;
            model.PanelBitmap = LoadBmap(channel, model.PanelProperties.bmap);
        }
        window.Redraw();
        window.PaintPreview();
        break;
    case ObjectKind::Text: {
        WaitCursor wait;
        const std::string names = list.GetValue("string");
        model.TextLines =
            LoadStrings(channel, names, ShownStringCount(names, list.GetValue("strings")));
        window.Redraw();
        break;
    }
    case ObjectKind::View:
        break;
    }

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
            origin = MakeOrigin(*parsed, model, list);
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
    const auto showPanel = [&] {
        if (kind == ObjectKind::Panel)
            ShowProperties(model, list, ShowPanel, whenPanelShown);
    };
    std::string text;
    try {
        text = origin && origin->kind == kind ? FormatObjectOver(*origin, model, list)
                                              : FormatObject(model, list, kind);
    } catch (...) {
        showPanel();
        throw;
    }
    showPanel();
    return text;
}

} // namespace velkora
