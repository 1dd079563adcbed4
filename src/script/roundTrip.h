#pragma once
// Putting an edited object back into the host's scripts: finding and
// selecting its old definition in the script editor ("Select object in
// script") and replacing the selection with the written text ("Replace
// selection through object").
#include "model/editorModel.h"
#include "model/objectKind.h"

#include <string>

namespace velkora
{

class Dialogs;
class ICodeSense;
class TGSTCommon;

// The name the select button looks for: the name in the object's record
// (whatever the value list shows).
std::string WantedObjectName(const EditorModel &model, ObjectKind kind);

// Asks the host for the object `name` of `kind`, opens or activates its
// script when the user agrees (questions titled `caption`), and selects
// exactly the definition: from its keyword to its own "}" (not one inside a
// comment or string), so what shares its first and last lines stays. Returns true when the
// definition is selected; every other outcome has told the user why, or was the user's own "No".
bool SelectObjectInScript(TGSTCommon &channel, Dialogs &dialogs, const std::string &caption,
                          ObjectKind kind, const std::string &name);

// Hands `text` to the active script's editor control: it replaces the
// selection, or is inserted at the caret when nothing is selected. When the
// selection holds exactly `definitionRead` (the definition as it was read),
// only the part that differs from `text` is replaced, and the caret goes
// after the whole new text: characters the plug-in sees as "?" (those
// outside Windows-1252) stay in what did not change.
void ReplaceSelectionInScript(TGSTCommon &channel, const std::string &text,
                              const std::string &definitionRead = {});
// The same on a control already at hand.
void ReplaceSelectionInControl(const ICodeSense &control, const std::string &text,
                               const std::string &definitionRead = {});

// A place in a script, as the editor control counts lines and columns.
struct ScriptPos {
    int line = 0;
    int column = 0;
};
// Selects from `from` to `to` (the caret at `to`), never as a column block.
void SelectInControl(const ICodeSense &control, ScriptPos from, ScriptPos to);

} // namespace velkora
