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
    const std::string word = PropertyChoiceKind(kind);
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

void AddSet(EditorModel &model, TKivValues &list, const PropertySet &set)
{
    for (const PropertyRow &row : set.plain) {
        if (!EditionHas(row.editions))
            continue;
        const int index = AddProperty(model, list, row.name, row.defaultText, NoParent, row.kind);
        if (row.value)
            SetEntryValue(list, index, row.value);
    }
    const int group = AddFlagsGroup(model, list, set.flagsValue);
    for (const PropertyRow &row : set.flags) {
        if (!EditionHas(row.editions))
            continue;
        const int index = AddProperty(model, list, row.name, row.defaultText, group, pkBoolean);
        if (row.value)
            SetEntryValue(list, index, row.value);
    }
}

// Adds an entry with its default, then shows `value`.
void AddShown(EditorModel &model, TKivValues &list, const std::string &name,
              const std::string &defaultText, int parent, TPropertyKind kind,
              const std::string &value)
{
    const int index = AddProperty(model, list, name, defaultText, parent, kind);
    SetEntryValue(list, index, value);
}

void AddPanelSet(EditorModel &model, TKivValues &list)
{
    const TPanelProperties &p = model.PanelProperties;
    AddShown(model, list, "name", "", NoParent, pkText, p.name);
    AddShown(model, list, "bmap", "NULL", NoParent, pkBmapRef, p.bmap);
    AddShown(model, list, "layer", "0", NoParent, pkInteger, p.layer);
    AddShown(model, list, "pos_x", "0", NoParent, pkInteger, p.pos_x);
    AddShown(model, list, "pos_y", "0", NoParent, pkInteger, p.pos_y);
    if (EditionHas(edA5NotSta))
        AddShown(model, list, "alpha", "0", NoParent, pkInteger, p.alpha);
    AddShown(model, list, "mouse_map", "NULL", NoParent, pkBmapRef, p.mouse_map);
    AddShown(model, list, "on_Click", "NULL", NoParent, pkFunctionRef, p.on_click);
    const int group = AddFlagsGroup(model, list, "");
    SetEntryValue(list, group, p.flags);
    AddShown(model, list, "visible", "false", group, pkBoolean, p.visible);
    AddShown(model, list, "overlay", "false", group, pkBoolean, p.overlay);
    AddShown(model, list, "transparent", "false", group, pkBoolean, p.transparent);
    AddShown(model, list, "refresh", "false", group, pkBoolean, p.refresh);
    AddShown(model, list, "d3d", "false", group, pkBoolean, p.d3d);
}

void AddElementSet(EditorModel &model, TKivValues &list, const TPanelSubElement &e)
{
    AddShown(model, list, "name", "", NoParent, pkText, e.name);
    for (const ElementFieldRow &row : ElementFields(e.elementType))
        AddShown(model, list, row.name, row.defaultText, NoParent, row.kind,
                 FieldEntryText(e, row));
}

} // namespace

std::uint8_t PropertyTypeFlags(TPropertyKind kind)
{
    switch (kind) {
    case pkInteger:
        return vfInteger;
    case pkText:
        return vfString;
    case pkBoolean:
        return vfBoolean;
    case pkFontRef:
    case pkBmapRef:
    case pkDataviewRef:
    case pkEntityRef:
    case pkViewRef:
    case pkFunctionRef:
    case pkVarRef:
        return vfString | vfChoice;
    case pkReal:
        return vfReal;
    case pkFlagGroup:
        return vfString | vfGroup;
    case pkColour:
        return vfInteger | vfComplex;
    case pkStringRef:
        return vfString | vfComplex;
    }
    return 0;
}

const PropertySet &TextPropertySet()
{
    static const PropertySet set{
        {
            {"name", pkText, "NoNameText", nullptr, edAlways},
            {"layer", pkInteger, "0", nullptr, edAlways},
            {"pos_x", pkInteger, "0", nullptr, edAlways},
            {"pos_y", pkInteger, "0", nullptr, edAlways},
            {"size_y", pkInteger, "0", nullptr, edAlways},
            {"offset_y", pkInteger, "0", nullptr, edAlways},
            // Empty: a text without a strings statement shows every string it names.
            {"strings", pkInteger, "", nullptr, edAlways},
            {"string", pkStringRef, "", nullptr, edAlways},
            {"font", pkFontRef, "NULL", nullptr, edAlways},
            // Consecutive, in this order: the colour dialog finds red from any of them.
            {"red", pkColour, "0", nullptr, edA6Up},
            {"green", pkColour, "0", nullptr, edA6Up},
            {"blue", pkColour, "0", nullptr, edA6Up},
            {"dataview", pkDataviewRef, "NULL", nullptr, edPro},
            {"viewpos", pkInteger, "0", nullptr, edPro},
            {"alpha", pkInteger, "100", nullptr, edA5NotStaUp},
        },
        "visible",
        {
            {"visible", pkBoolean, "false", "true", edAlways},
            {"center_x", pkBoolean, "false", nullptr, edAlways},
            {"center_y", pkBoolean, "false", nullptr, edAlways},
            {"condensed", pkBoolean, "false", nullptr, edAlways},
            {"narrow", pkBoolean, "false", nullptr, edAlways},
            {"transparent", pkBoolean, "false", nullptr, edAlways},
        },
    };
    return set;
}

const PropertySet &ViewPropertySet()
{
    static const PropertySet set{
        {
            {"name", pkText, "NoNameView", nullptr, edAlways},
            {"layer", pkInteger, "0", nullptr, edAlways},
            {"pos_x", pkInteger, "0", nullptr, edAlways},
            {"pos_y", pkInteger, "0", nullptr, edAlways},
            {"size_x", pkInteger, "0", nullptr, edAlways},
            {"size_y", pkInteger, "0", nullptr, edAlways},
            {"clip_near", pkInteger, "15", nullptr, edA6Up},
            {"clip_far", pkInteger, "50000", nullptr, edA6Up},
            {"arc", pkInteger, "60", nullptr, edAlways},
            {"aspect", pkReal, "1", nullptr, edAlways},
            {"offset_x", pkInteger, "0", nullptr, edA5Only},
            {"offset_y", pkInteger, "0", nullptr, edA5Only},
            {"ambient", pkInteger, "0", nullptr, edAlways},
            {"fog", pkReal, "50", nullptr, edAlways},
            {"fog_start", pkReal, "0", nullptr, edA6Up},
            {"fog_end", pkReal, "0", nullptr, edA6Up},
            {"alpha", pkInteger, "0", nullptr, edA5ProA6NotStaUp},
            {"diameter", pkInteger, "0", nullptr, edA4A5},
            {"genius", pkEntityRef, "NULL", nullptr, edAlways},
            {"portal", pkViewRef, "NULL", nullptr, edProA5Up},
        },
        "visible",
        {
            {"visible", pkBoolean, "false", "true", edAlways},
            {"audible", pkBoolean, "false", nullptr, edA5Up},
            {"transparent", pkBoolean, "false", nullptr, edProA5Up},
            {"portalclip", pkBoolean, "false", nullptr, edProA5Up},
            {"noshadow", pkBoolean, "false", nullptr, edA5Up},
            {"noparticle", pkBoolean, "false", nullptr, edA5Up},
        },
    };
    return set;
}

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
        AddSet(model, list, TextPropertySet());
        break;
    case ObjectKind::View:
        AddSet(model, list, ViewPropertySet());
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
        AddPanelSet(model, list);
        if (whenPanelShown)
            whenPanelShown();
    } else {
        const TPanelSubElement &element = model.Elements.at(static_cast<std::size_t>(target));
        if (element.elementType > etDigits)
            return -1;
        list.Clear();
        AddElementSet(model, list, element);
    }
    return 0;
}

void ResetPanel(EditorModel &model, bool asNew)
{
    TPanelProperties &p = model.PanelProperties;
    p.name = "NoNamePanel";
    p.bmap = "NULL";
    p.layer = "0";
    p.pos_x = "0";
    p.pos_y = "0";
    p.alpha = "0";
    p.mouse_map = "NULL";
    p.on_click = "NULL";
    p.flags = asNew ? "visible, transparent" : "";
    p.visible = asNew ? "true" : "false";
    p.transparent = asNew ? "true" : "false";
    p.overlay = "false";
    p.d3d = "false";
    p.refresh = "false";
}

void ApplyPanelFlags(EditorModel &model, const std::string &flagsText)
{
    TPanelProperties &p = model.PanelProperties;
    const auto has = [&flagsText](const char *flag) {
        return flagsText.find(flag) != std::string::npos ? "true" : "false";
    };
    p.visible = has("visible");
    p.overlay = has("overlay");
    p.transparent = has("transparent");
    p.d3d = has("d3d");
    p.refresh = has("refresh");
}

std::string FormatFixedPoint(std::int64_t value)
{
    return FormatReal(static_cast<double>(value) / static_cast<double>(FixedPointScale));
}

} // namespace velkora
