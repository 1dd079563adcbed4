#pragma once
// The property sets of Text, View, panel and panel elements, and how the
// editor's model fills the value list's entries from them.
#include "model/editorModel.h"
#include "model/elementFields.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkora
{

struct TKivValues;

std::uint8_t PropertyTypeFlags(TPropertyKind kind);

// Edition masks of the version conditions (bit n: edition n).
inline constexpr std::uint16_t edAlways = 0xFFFF;
inline constexpr std::uint16_t edA6Up = 0x7F80;
inline constexpr std::uint16_t edA5Up = 0x7FF8;
inline constexpr std::uint16_t edA5NotStaUp = 0x7FF0;
inline constexpr std::uint16_t edA5ProA6NotStaUp = 0x7F40;
inline constexpr std::uint16_t edA5Only = 0x0078;
inline constexpr std::uint16_t edA5NotSta = 0x0070;
inline constexpr std::uint16_t edA4A5 = 0x007F;
inline constexpr std::uint16_t edPro = 0x4444;
inline constexpr std::uint16_t edProA5Up = 0x4440;

// One row of a Text or View set. A flag child has no kind of its own (it is
// a boolean under the flags group); `value` null means the default.
struct PropertyRow {
    const char *name;
    TPropertyKind kind;
    const char *defaultText;
    const char *value;
    std::uint16_t editions;
};

struct PropertySet {
    std::vector<PropertyRow> plain; // before the flags group
    const char *flagsValue;         // the group's initial value
    std::vector<PropertyRow> flags; // the group's children
};

const PropertySet &TextPropertySet();
const PropertySet &ViewPropertySet();

// Stands for the panel itself in ShowProperties.
inline constexpr int ShowPanel = -1;
// No parent in AddProperty.
inline constexpr int NoParent = -1;

// Appends an entry: the name in the chosen case, the default as its value,
// the kind's flags (vfChild under a parent) and, for a reference kind, the
// choice list of the host's objects at this moment. Records the default.
int AddProperty(EditorModel &model, TKivValues &list, const std::string &name,
                const std::string &defaultText, int parent, TPropertyKind kind);

// A new object when the editor is first shown: font pixels, text lines and
// value list emptied, then the kind's set (Text, View) or a new panel.
// `whenPanelShown` as in ShowProperties.
void SetUpNewObject(EditorModel &model, TKivValues &list,
                    const std::function<void()> &whenPanelShown = {});

// Panel editors only: fills the entries with the panel's properties (target
// ShowPanel) or those of Elements[target] and returns the entry to select
// (0), or -1 when nothing was filled (another kind, an element of unknown
// type). The window shows the refilled list from there: for the panel inside
// `whenPanelShown`, which runs once the flags group is set up; there the
// window also puts its element selector on the first item (without running
// pending window events, which could act on the half-built list).
int ShowProperties(EditorModel &model, TKivValues &list, int target,
                   const std::function<void()> &whenPanelShown = {});

// asNew: a new panel ("visible, transparent"); otherwise the state before
// reading one (no flags). Elements and the value list stay as they are.
void ResetPanel(EditorModel &model, bool asNew);

// Each of the panel's five flags becomes "true" when `flagsText` holds its
// lower-case name, else "false" (case-sensitive).
void ApplyPanelFlags(EditorModel &model, const std::string &flagsText);

// A fixed-point number as decimal text: 10000 shows as "1", 5000 as "0.5".
std::string FormatFixedPoint(std::int64_t value);

} // namespace velkora
