#pragma once
// What the Panel editor's element keys and menu entries act on, when each of
// them applies, and the element statements on the system clipboard: copied
// elements are WDL text there, so they paste into a script as they stand,
// and statements copied from a script paste in as elements.
#include <string>
#include <vector>

class QClipboard;

namespace velkora
{

class Dialogs;
class EditorController;

// The elements selected together; without such a selection, the element
// the editor shows (a click or the element selector picks one).
std::vector<int> ActedElements(const EditorController &controller);

// Which entries apply, from how many elements are acted on, how many the
// panel holds, whether the editor has elements at all and whether the
// clipboard holds text.
struct ElementActionsEnabled {
    bool selectAll = false;
    bool copy = false; // copy, cut, duplicate and delete
    bool paste = false;
    bool align = false;      // two or more
    bool distribute = false; // three or more
    bool operator==(const ElementActionsEnabled &) const = default;
};
ElementActionsEnabled ActionsEnabled(int acted, int elements, bool hasElements,
                                     bool clipboardHasText);

// The acted-on elements as text on `clipboard`; cutting also removes them
// as one step. False when there was nothing to copy.
bool CopyElements(EditorController &controller, QClipboard &clipboard);
bool CutElements(EditorController &controller, QClipboard &clipboard);
// The clipboard's text as elements, appended and selected as one step; false
// with `refusal` set when the text holds no element statements.
bool PasteClipboard(EditorController &controller, const QClipboard &clipboard,
                    std::string &refusal);
// Deletes the acted-on elements after one question; true when it did.
bool DeleteElements(EditorController &controller, Dialogs &dialogs);
// Copies of the acted-on elements 8 pixels right and down.
bool DuplicateElements(EditorController &controller);

} // namespace velkora
