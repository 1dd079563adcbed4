/*
 * Fills the value list from the model: names, defaults and kinds come from the property tables,
 * texts from the object's record or a panel element. Every entry goes in through AddProperty,
 * which stores the default in model.Defaults under the entry's index, so a refill clears the list
 * first to keep the two in step. ShowProperties chooses between the object's own set and an
 * element's fields, while ShowRecordInEntries only rewrites texts in place and leaves the defaults
 * alone.
 */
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

// A kind without a choice word gets an empty list; without a host channel a reference kind still
// offers the single choice NULL.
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

// Adds the entries of `set` the edition has, each showing the record's member.
void AddSet(EditorModel &model, TKivValues &list, const PropertySet &set)
{
    for (const PropertyRow &row : set.plain)
        if (EditionHas(row.editions))
            SetEntryValue(list,
                          AddProperty(model, list, row.name, row.defaultText, NoParent, row.kind),
                          RecordText(model, row.member));
    // The group goes in before its flags because each flag needs the group's index as its parent.
    const int group = AddFlagsGroup(model, list, "");
    SetEntryValue(list, group, RecordText(model, set.group.member));
    for (const PropertyRow &row : set.flags)
        if (EditionHas(row.editions))
            SetEntryValue(list,
                          AddProperty(model, list, row.name, row.defaultText, group, row.kind),
                          RecordText(model, row.member));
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
    // Checked before anything is added, so a full list throws with both the list and Defaults
    // unchanged.
    if (list.Count() >= DefaultsCount)
        throw std::out_of_range("property " + name + " has no place for its default");
    const TChoiceList choices = ChoicesOf(kind);
    std::uint8_t flags = PropertyTypeFlags(kind);
    if (parent != NoParent)
        flags |= vfChild;
    // A top-level entry passes 0 as its parent, the same number a child of the first entry would
    // pass; vfChild in the flags tells the two apart.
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
    // The record must be reset before the entries are built, since their texts are read from it.
    ResetRecord(model, model.Kind, true);
    ShowOwnProperties(model, list, whenPanelShown);
}

void ShowOwnProperties(EditorModel &model, TKivValues &list,
                       const std::function<void()> &whenPanelShown)
{
    list.Clear();
    AddSet(model, list, PropertySetOf(model.Kind));
    if (whenPanelShown)
        whenPanelShown();
}

void ShowRecordInEntries(const EditorModel &model, TKivValues &list)
{
    // Entries whose name has no row for this kind, or whose row stands for no record member, keep
    // their text.
    for (int i = 0; i < list.Count(); ++i)
        if (const std::optional<FoundProperty> row =
                FindProperty(model.Kind, list.Entry(i).ValueName);
            row && InRecord(row->member))
            SetEntryValue(list, i, RecordText(model, row->member));
}

int ShowProperties(EditorModel &model, TKivValues &list, int target,
                   const std::function<void()> &whenPanelShown)
{
    if (!PropertySetOf(model.Kind).elements)
        return -1;
    if (target == ShowPanel) {
        ShowOwnProperties(model, list, whenPanelShown);
    } else {
        // at() throws for an index past the end, and for a negative target other than ShowPanel,
        // which the cast turns into a huge number.
        const TPanelSubElement &element = model.Elements.at(static_cast<std::size_t>(target));
        // Tested before Clear, so an element type without fields leaves the list as it was.
        if (ElementFields(element.elementType).empty())
            return -1;
        list.Clear();
        AddElementSet(model, list, element);
    }
    return 0;
}

std::string FormatFixedPoint(std::int64_t value)
{
    // Both sides become double before the division, which keeps the fraction: 12500 gives 1.25,
    // where integers would give 1.
    return FormatReal(static_cast<double>(value) / static_cast<double>(FixedPointScale));
}

} // namespace velkora
