#pragma once
// The registry of open editor windows, one list per object kind.
#include <string>
#include <vector>

#include "model/objectKind.h"

namespace velkora
{

class TfrmEditor;

// The list of the kind's open editors; each editor's ListIndex is its position.
std::vector<TfrmEditor *> &EditorList(ObjectKind kind);

// Opens an editor of the kind (a new one when forceNew or none is open) and
// brings the kind's last editor to the front. The busy state is 1 meanwhile.
TfrmEditor *OpenEditor(ObjectKind kind, bool forceNew);
// The close notification: removes the editor from its kind's list.
void EditorClosed(TfrmEditor *editor);
// Runs the Options dialog modally; returns when it has closed.
void ShowOptions();
// Tells every open editor that another program changed `file`.
void ScriptChangedOnDisk(const std::string &file);
// Tells every open editor of the edit the host describes in `item` (the
// "script:edited" event's); each follows its object's definition.
void ScriptEditedInHost(const std::string &item);
// Destroys every listed editor without its close handling and empties the lists.
void FreeEditors();

// The editors whose edits are not yet written into a script, in kind order.
std::vector<TfrmEditor *> UnwrittenEditors();
// Writes every such editor into its script; returns those that could not be
// written (the user has been told why).
std::vector<TfrmEditor *> WriteUnwrittenEditors();
// Drops every editor's unwritten edits: nothing asks about them again.
void DiscardUnwrittenEditors();

} // namespace velkora
