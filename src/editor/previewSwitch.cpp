/*
 * Passes a preview's size and on or off state to the controller, with the size ahead of switching
 * on.
 */
#include "editor/previewSwitch.h"

#include "editor/editorController.h"

namespace velkora
{

void SwitchPreview(EditorController &c, bool on, std::optional<QSize> area)
{
    if (on)
        PreviewAreaResized(c, area);
    c.SetPreviewOn(on);
}

void PreviewAreaResized(EditorController &c, std::optional<QSize> area)
{
    if (area)
        c.SizePreview(*area);
}

} // namespace velkora
