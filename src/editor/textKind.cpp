// The Text editor: a property set, a font and lines of text, drawn in software.
#include "editor/editorKind.h"

#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"

namespace velkora
{
namespace
{

class Text final : public EditorKind
{
  public:
    ObjectKind Kind() const override { return ObjectKind::Text; }
    const LangText &Caption() const override { return texts::TexteditorCaption; }
    const LangText &ChooserLabel() const override { return texts::TexteditorLabel; }

    void Rules(const EditContext &c, const std::string &shownName,
               std::string &newValue) const override
    {
        TextRules(c, shownName, newValue);
    }

    void SizePreview(SoftwarePreview &preview, const EditorState &state, QSize area,
                     QRgb face) const override
    {
        preview.SizeForText(area, state.Values.GetValue("size_y"), face);
    }
    std::optional<int> Render(SoftwarePreview &preview, const EditorState &state) const override
    {
        return preview.RenderText(state.Model, ReadTextPreviewValues(state.Values));
    }
    std::optional<int> Compose(SoftwarePreview &preview, const EditorState &state, QRgb face,
                               QRgb) const override
    {
        return preview.ComposeText(state.Model, ReadTextPreviewValues(state.Values), face);
    }
    void SwitchedOn(EditorController &c) const override
    {
        if (ChannelIfAny()) {
            WaitCursor wait;
            c.LoadFont();
        }
        c.Redraw();
    }
    bool UsesFont() const override { return true; }
    bool RedrawsOnRefresh() const override { return true; }
};

} // namespace

const EditorKind &TextKind()
{
    static const Text kind;
    return kind;
}

} // namespace velkora
