// The View editor: a property set, previewed as frames of a scene on a
// surface of the window's, with fog.
#include "editor/editorKind.h"

#include "editor/previewValues.h"
#include "platform/vocabulary.h"
#include "preview/viewFrameRender.h"

namespace velkora
{
namespace
{

// DrawsPicture answers false; the preview comes from RenderPicture instead, one frame for each
// tick it is asked for.
class View final : public EditorKind
{
  public:
    ObjectKind Kind() const override { return ObjectKind::View; }
    const LangText &Caption() const override { return texts::VieweditorCaption; }
    const LangText &ChooserLabel() const override { return texts::VieweditorLabel; }
    const LangText &ToolLabel() const override { return texts::ToolViewEditor; }
    const LangText *FogCaption() const override { return &texts::VieweditorFog; }
    bool DrawsPicture() const override { return false; }

    void Rules(const EditContext &c, const std::string &shownName,
               std::string &newValue) const override
    {
        ViewRules(c, shownName, newValue);
    }
    EditorController::Picture RenderPicture(EditorController &c, QSize area,
                                            int tick) const override
    {
        // The parameters are taken from the controller's state on each call and no frame is kept
        // here, so an edit shows in the next frame rendered.
        const EditorState &state = c.State();
        ViewFrame frame =
            RenderViewFrame(ViewParametersOf(state, c.PreviewChoice.asStarted), c.Fog, tick, area);
        EditorController::Picture picture;
        // The frame is a local, so its image and error text are moved out; the error is passed on
        // whether or not there is an image.
        picture.image = std::move(frame.image);
        picture.error = std::move(frame.error);
        return picture;
    }
};

} // namespace

const EditorKind &ViewKind()
{
    // Shared by all callers and alive until the program ends.
    static const View kind;
    return kind;
}

} // namespace velkora
