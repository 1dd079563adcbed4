// The Panel editor: the panel's record and its elements, which the user
// selects, adds, deletes and drags in the preview.
#include "editor/editorKind.h"

#include "editor/propertySets.h"
#include "model/kivValues.h"
#include "platform/eventGuard.h"
#include "platform/vocabulary.h"
#include "preview/previewOptions.h"
#include "script/resourceLookup.h"

namespace velkora
{
namespace
{

class Panel final : public EditorKind
{
  public:
    ObjectKind Kind() const override { return ObjectKind::Panel; }
    const LangText &Caption() const override { return texts::PaneleditorCaption; }
    const LangText &ChooserLabel() const override { return texts::PaneleditorLabel; }
    const LangText &ToolLabel() const override { return texts::ToolPanelEditor; }
    bool HasElements() const override { return true; }

    std::string SelectorItem(const std::string &name) const override { return "Panel " + name; }
    void Read(TGSTCommon &channel, EditorModel &model, TKivValues &list,
              ReaderWindow &window) const override
    {
        window.SetSelectorCaption(
            0, SelectorItem(CutToLimit(model.PanelProperties.name, TkivValue::MaxTextLength)));
        ShowProperties(model, list, ShowPanel, [&window] { window.PanelShown(); });
        {
            WaitCursor wait;
            model.PanelBitmap = LoadBmap(channel, model.PanelProperties.bmap);
        }
        window.Redraw();
        window.PaintPreview();
    }

    void SetUpNew(EditorState &state, const std::function<void()> &whenPanelShown) const override
    {
        SetUpNewObject(state.Model, state.Values, whenPanelShown);
    }
    void Rules(const EditContext &c, const std::string &shownName,
               std::string &newValue) const override
    {
        PanelRules(c, shownName, newValue);
    }
    void SizePreview(SoftwarePreview &preview, const EditorState &, QSize area,
                     QRgb face) const override
    {
        preview.SizeForPanel(area, face);
    }
    std::optional<int> Render(SoftwarePreview &preview, const EditorState &state) const override
    {
        return preview.RenderPanel(state.Model);
    }
    std::optional<int> Compose(SoftwarePreview &preview, const EditorState &state, QRgb face,
                               QRgb text) const override
    {
        preview.ComposePanel(
            state.Model, state.Model.PanelProperties.Has(pfVisible) ? "true" : "false", face, text);
        return std::nullopt;
    }
    void SwitchedOn(EditorController &c) const override { c.Redraw(); }
};

} // namespace

const EditorKind &PanelKind()
{
    static const Panel kind;
    return kind;
}

} // namespace velkora
