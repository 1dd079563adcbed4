/*
 * Makes the view's OpenGL surface at the first call and keeps it in the window, hands it the
 * present choice and zoom, then switches it on or off.
 */
#include "windows/viewSurfaceSwitch.h"

#include "editor/previewValues.h"
#include "platform/eventGuard.h"
#include "windows/editorWindow.h"
#include "windows/previewViewport.h"
#include "windows/viewPreviewSurface.h"

namespace velkora
{

void SwitchViewSurface(TfrmEditor &w, bool on)
{
    EditorController &c = w.Controller();
    // The lookup keeps a reference to the controller, which must therefore outlive the surface.
    if (!w.ViewPreview)
        w.ViewPreview =
            std::make_unique<ViewPreviewSurface>(w.Panel4, w.Timer1, [&c](const std::string &name) {
                return ViewRecordText(c.State().Model, name);
            });
    ViewPreviewSurface &surface = *w.ViewPreview;
    PreviewViewport *viewport = w.Viewport;
    surface.SetAsStarted(c.PreviewChoice.asStarted);
    surface.SetZoomPercent(viewport->Zoom());
    surface.OnZoomWheel = [viewport](int notches) {
        Guarded([&] { notches > 0 ? viewport->ZoomIn() : viewport->ZoomOut(); });
    };
    if (on) {
        surface.SwitchOn(c.Fog);
        w.Panel4Resize();
        // Start does nothing without the context and layer that SwitchOn makes, so it comes last.
        surface.Start();
    } else {
        surface.SwitchOff();
    }
}

} // namespace velkora
