#pragma once
// Turns the object in an editor back into the text of a WDL definition: a
// TEXT, PANEL or VIEW block with a line per property that differs from its
// default and, for a panel, a line per element. Lines are separated by CR LF;
// nothing follows the closing "}".
#include "model/editorModel.h"
#include "model/objectKind.h"

#include <string>

namespace velkora
{

struct TKivValues;

// The text of the entries as they stand: entry 0 names the object, entries 1
// to the flags group are written when they differ from their defaults.
std::string FormatObject(const EditorModel &model, const TKivValues &list, ObjectKind kind);

// One element line without its indentation, e.g.
// "HSLIDER = 10, 20, 100, knob, 0, 10, volume/*,slider1,*/;".
std::string FormatElement(const TPanelSubElement &element);

} // namespace velkora
