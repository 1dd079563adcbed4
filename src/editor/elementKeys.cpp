/*
 * Carries out the Panel editor's copy, cut, paste, delete and duplicate commands as controller
 * calls. Every command but paste first makes the acted-on elements the controller's selection,
 * since its operations work on that selection, and returns false when there are none. Paste needs
 * no selection and hands the clipboard text straight to the controller.
 */
#include "editor/elementKeys.h"

#include "editor/editorController.h"
#include "platform/codePage.h"

#include <QClipboard>

namespace velkora
{

std::vector<int> ActedElements(const EditorController &controller)
{
    std::vector<int> together = controller.SelectedElements();
    if (!together.empty())
        return together;
    // Item 1 is the first element, so item 3 gives index 2, while item 0 gives -1 and ends in the
    // empty result.
    const int shown = controller.SelectedItem() - 1;
    if (shown >= 0 && std::size_t(shown) < controller.State().Model.Elements.size())
        return {shown};
    return {};
}

ElementActionsEnabled ActionsEnabled(int acted, int elements, bool hasElements,
                                     bool clipboardHasText)
{
    if (!hasElements)
        return {};
    return {elements > 0, acted > 0, clipboardHasText, acted >= 2, acted >= 3};
}

namespace
{

// The controller's operations act on the elements selected together.
bool SelectActed(EditorController &controller)
{
    const std::vector<int> acted = ActedElements(controller);
    if (acted.empty())
        return false;
    // A lone shown element is not in the selection yet and is put there; a selection that already
    // matches is left alone.
    if (controller.SelectedElements() != acted)
        controller.SelectElements(acted);
    return true;
}

} // namespace

bool CopyElements(EditorController &controller, QClipboard &clipboard)
{
    if (!SelectActed(controller))
        return false;
    clipboard.setText(ToQString(controller.CopySelected()));
    return true;
}

bool CutElements(EditorController &controller, QClipboard &clipboard)
{
    if (!SelectActed(controller))
        return false;
    // The text is taken before the elements go: a refused text leaves them.
    const std::string text = controller.CopySelected();
    controller.CutSelected();
    clipboard.setText(ToQString(text));
    return true;
}

bool PasteClipboard(EditorController &controller, const QClipboard &clipboard, std::string &refusal)
{
    refusal.clear();
    return controller.PasteElements(FromQString(clipboard.text()), &refusal);
}

bool DeleteElements(EditorController &controller, Dialogs &dialogs)
{
    // With nothing acted on, the && stops before DeleteSelected, so the dialogs are not reached.
    return SelectActed(controller) && controller.DeleteSelected(dialogs);
}

bool DuplicateElements(EditorController &controller)
{
    if (!SelectActed(controller))
        return false;
    controller.DuplicateSelected();
    return true;
}

} // namespace velkora
