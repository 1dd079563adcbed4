#include "editor/propertySets.h"

#include "model/kivValues.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "script/objectLookup.h"

#include <stdexcept>

namespace velkora
{

namespace
{

void SetEntryValue(TKivValues &list, int index, const std::string &value)
{
    list.Entry(index).ValueText = CutToLimit(value, TkivValue::MaxTextLength);
}

TChoiceList ChoicesOf(TPropertyKind kind)
{
    const std::string word = ChoiceKindOf(kind);
    if (word.empty())
        return {};
    if (TGSTCommon *channel = ChannelIfAny())
        return CachedObjectChoices(*channel, word);
    return TChoiceList(std::vector<std::string>{"NULL"});
}

// Adds the flags group with `value`, records it and opens it; its default is
// empty so that a set flag is always written.
int AddFlagsGroup(EditorModel &model, TKivValues &list, const std::string &value)
{
    const int index = AddProperty(model, list, "flags", value, NoParent, pkFlagGroup);
    model.FlagsIndex = index;
    model.Defaults[static_cast<std::size_t>(index)].clear();
    list.Entry(index).Expanded = 1;
    return index;
}

// Adds the entries of `set` the edition has; with a record, each shows the
// record's member, else the new object's value.
void AddSet(EditorModel &model, TKivValues &list, const PropertySet &set,
            const TPanelProperties *record = nullptr)
{
    const auto add = [&](const PropertyRow &row, int parent) {
        const int index = AddProperty(model, list, row.name, row.defaultText, parent, row.kind);
        if (record && InRecord(row.member))
            SetEntryValue(list, index, RecordText(*record, row.member));
        else if (row.value)
            SetEntryValue(list, index, row.value);
    };
    for (const PropertyRow &row : set.plain)
        if (EditionHas(row.editions))
            add(row, NoParent);
    const int group = AddFlagsGroup(model, list, "");
    SetEntryValue(list, group,
                  record && InRecord(set.group.member)
                      ? RecordText(*record, set.group.member)
                      : std::string(set.group.value ? set.group.value : ""));
    for (const PropertyRow &row : set.flags)
        if (EditionHas(row.editions))
            add(row, group);
}

// Adds an entry with its default, then shows `value`.
void AddShown(EditorModel &model, TKivValues &list, const std::string &name,
              const std::string &defaultText, int parent, TPropertyKind kind,
              const std::string &value)
{
    const int index = AddProperty(model, list, name, defaultText, parent, kind);
    SetEntryValue(list, index, value);
}

void AddElementSet(EditorModel &model, TKivValues &list, const TPanelSubElement &e)
{
    AddShown(model, list, "name", "", NoParent, pkText, e.name);
    for (const ElementFieldRow &row : ElementFields(e.elementType))
        AddShown(model, list, row.name, row.defaultText, NoParent, row.kind,
                 FieldEntryText(e, row));
}

} // namespace

int AddProperty(EditorModel &model, TKivValues &list, const std::string &name,
                const std::string &defaultText, int parent, TPropertyKind kind)
{
    if (list.Count() >= DefaultsCount)
        throw std::out_of_range("property " + name + " has no place for its default");
    const TChoiceList choices = ChoicesOf(kind);
    std::uint8_t flags = PropertyTypeFlags(kind);
    if (parent != NoParent)
        flags |= vfChild;
    const int index =
        list.AddValue(ApplyCharCase(name), defaultText, flags, parent == NoParent ? 0 : parent);
    model.Defaults[static_cast<std::size_t>(index)] = defaultText;
    list.SetChoices(index, choices);
    return index;
}

void SetUpNewObject(EditorModel &model, TKivValues &list,
                    const std::function<void()> &whenPanelShown)
{
    model.TextFont.pixels.clear();
    model.TextLines.clear();
    list.Clear();
    switch (model.Kind) {
    case ObjectKind::Text:
    case ObjectKind::View:
        AddSet(model, list, PropertySetOf(model.Kind));
        break;
    case ObjectKind::Panel:
        ResetPanel(model, true);
        ShowProperties(model, list, ShowPanel, whenPanelShown);
        break;
    }
}

int ShowProperties(EditorModel &model, TKivValues &list, int target,
                   const std::function<void()> &whenPanelShown)
{
    if (model.Kind != ObjectKind::Panel)
        return -1;
    if (target == ShowPanel) {
        list.Clear();
        AddSet(model, list, PanelPropertySet(), &model.PanelProperties);
        if (whenPanelShown)
            whenPanelShown();
    } else {
        const TPanelSubElement &element = model.Elements.at(static_cast<std::size_t>(target));
        if (ElementFields(element.elementType).empty())
            return -1;
        list.Clear();
        AddElementSet(model, list, element);
    }
    return 0;
}

void ResetPanel(EditorModel &model, bool asNew)
{
    const PropertySet &set = PanelPropertySet();
    TPanelProperties &p = model.PanelProperties;
    // Before a reading, the flags are what the definition says.
    const auto reset = [&](const PropertyRow &row, bool flag) {
        SetRecordText(p, row.member, row.value && (asNew || !flag) ? row.value : row.defaultText);
    };
    for (const PropertyRow &row : set.plain)
        reset(row, false);
    reset(set.group, true);
    for (const PropertyRow &row : set.flags)
        reset(row, true);
}

void ApplyPanelFlags(EditorModel &model, const std::string &flagsText)
{
    for (const PropertyRow &row : PanelPropertySet().flags)
        model.PanelProperties.Set(std::get<PanelFlag>(row.member),
                                  flagsText.find(row.name) != std::string::npos);
}

std::string FormatFixedPoint(std::int64_t value)
{
    return FormatReal(static_cast<double>(value) / static_cast<double>(FixedPointScale));
}

} // namespace velkora
