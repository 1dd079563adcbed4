/*
 * Turns an object's record into the texts and numbers its preview draws from. Property names are
 * looked up in the kind's property set, and the row found gives the record member to read. The
 * Text and View values also depend on the engine edition, and become empty strings where the
 * edition lacks the property.
 */
#include "editor/previewValues.h"

#include "model/elementFields.h"
#include "model/propertyTables.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"

#include <algorithm>
#include <string_view>

namespace velkora
{
namespace
{

// Plain rows are searched before flags, without regard to case. The pointer leads into `set` and
// is null when neither list has the name.
const PropertyRow *RowNamed(const PropertySet &set, std::string_view name)
{
    const auto named = [&](const PropertyRow &row) { return EqualsNoCase(row.name, name); };
    if (const auto plain = std::find_if(set.plain.begin(), set.plain.end(), named);
        plain != set.plain.end())
        return &*plain;
    const auto flag = std::find_if(set.flags.begin(), set.flags.end(), named);
    return flag != set.flags.end() ? &*flag : nullptr;
}

bool Offered(const PropertySet &set, std::string_view name)
{
    const PropertyRow *row = RowNamed(set, name);
    return row && EditionHas(row->editions);
}

const char *TruthText(bool on)
{
    return on ? "true" : "false";
}

} // namespace

TextPreviewValues TextPreviewValuesOf(const TTextProperties &text)
{
    const auto offered = [](std::string_view name) { return Offered(TextPropertySet(), name); };
    // Numbers are handed on as text, which leaves room for an empty one to mean not written.
    const auto number = [&](std::string_view name, const ScriptNumber &n) {
        return offered(name) ? n.Text() : std::string();
    };
    const auto flag = [&](std::string_view name, TextFlag f) {
        return offered(name) ? std::string(TruthText(text.Has(f))) : std::string();
    };
    TextPreviewValues v;
    v.visible = flag("visible", tfVisible);
    v.font = offered("font") ? text.font : std::string();
    v.pos_x = number("pos_x", text.pos_x);
    v.pos_y = number("pos_y", text.pos_y);
    v.offset_y = number("offset_y", text.offset_y);
    v.center_x = flag("center_x", tfCenterX);
    v.condensed = flag("condensed", tfCondensed);
    v.narrow = flag("narrow", tfNarrow);
    v.transparent = flag("transparent", tfTransparent);
    v.alpha = number("alpha", text.alpha);
    v.red = number("red", text.red);
    v.green = number("green", text.green);
    v.blue = number("blue", text.blue);
    return v;
}

TextPreviewValues TextPreviewValuesOf(const EditorState &state)
{
    return TextPreviewValuesOf(state.Model.TextProperties);
}

std::string ViewRecordText(const EditorModel &model, const std::string &name)
{
    const PropertyRow *row = RowNamed(ViewPropertySet(), name);
    // An unknown name and one the edition lacks give the same empty text.
    return row && EditionHas(row->editions) ? RecordText(model, row->member) : std::string();
}

ViewParameters ViewParametersOf(const EditorModel &model, bool asStarted)
{
    // The members' script texts, read as the preview reads what a user types.
    return ShownViewParameters(
        [&model](const std::string &name) { return ViewRecordText(model, name); }, asStarted);
}

ViewParameters ViewParametersOf(const EditorState &state, bool asStarted)
{
    return ViewParametersOf(state.Model, asStarted);
}

int RecordInteger(const EditorModel &model, ObjectKind kind, std::string_view name)
{
    // No edition check here, unlike ViewRecordText: a value in the record counts in any edition.
    const PropertyRow *row = RowNamed(PropertySetOf(kind), name);
    return row ? IntOrDefault(RecordText(model, row->member), 0) : 0;
}

bool RecordStartsShown(const EditorModel &model, ObjectKind kind)
{
    const PropertyRow *row = RowNamed(PropertySetOf(kind), "visible");
    // Compared with lower-case "true" exactly; a kind without a visible property counts as not
    // shown at the start.
    return row && RecordText(model, row->member) == "true";
}

} // namespace velkora
