#pragma once
// How the editor's model fills the value list's entries from the property
// sets of Text, View, panel and panel elements.
#include "model/editorModel.h"
#include "model/elementFields.h"
#include "model/propertyTables.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkora
{

struct TKivValues;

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
// value list emptied, the kind's record as a new object has it, and the
// entries showing it. `whenPanelShown` as in ShowProperties.
void SetUpNewObject(EditorModel &model, TKivValues &list,
                    const std::function<void()> &whenPanelShown = {});

// The entries of the object's own properties, refilled from its record;
// `whenPanelShown` runs once they are in.
void ShowOwnProperties(EditorModel &model, TKivValues &list,
                       const std::function<void()> &whenPanelShown = {});
// The entries that stand for a member of the record show it anew, in place.
void ShowRecordInEntries(const EditorModel &model, TKivValues &list);

// Editors of objects with elements only: fills the entries with the object's
// own properties (target ShowPanel) or those of Elements[target] and returns
// the entry to select (0), or -1 when nothing was filled (a kind without
// elements, an element of unknown type). The window shows the refilled list
// from there: for the panel inside `whenPanelShown`, which runs once the
// flags group is set up; there the window also puts its element selector on
// the first item (without running pending window events, which could act on
// the half-built list).
int ShowProperties(EditorModel &model, TKivValues &list, int target,
                   const std::function<void()> &whenPanelShown = {});

// A fixed-point number as decimal text: 10000 shows as "1", 5000 as "0.5".
std::string FormatFixedPoint(std::int64_t value);

} // namespace velkora
