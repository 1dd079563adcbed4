// The Text editor: a property set, a font and lines of text, drawn in software.
#include "editor/editorKind.h"

#include "editor/previewValues.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "script/objectLookup.h"
#include "script/resourceLookup.h"

#include <algorithm>
#include <string>

namespace velkora
{
namespace
{

// Declares no fields: its methods work on the model, preview or screen image passed to them, so
// the one instance TextKind returns can serve any number of callers.
class Text final : public EditorKind
{
  public:
    ObjectKind Kind() const override { return ObjectKind::Text; }
    const LangText &Caption() const override { return texts::TexteditorCaption; }
    const LangText &ChooserLabel() const override { return texts::TexteditorLabel; }
    const LangText &ToolLabel() const override { return texts::ToolTextEditor; }

    void Read(TGSTCommon &channel, EditorModel &model, TKivValues &,
              ReaderWindow &window) const override
    {
        WaitCursor wait;
        // The line count is worked out from both string and strings, so the model must hold the
        // current text properties before this runs. Only TextLines is replaced.
        const TTextProperties &text = model.TextProperties;
        model.TextLines =
            LoadStrings(channel, text.string, ShownStringCount(text.string, text.strings.Text()));
        // Last, so that the redraw finds the new lines in the model.
        window.Redraw();
    }

    void Rules(const EditContext &c, const std::string &shownName,
               std::string &newValue) const override
    {
        TextRules(c, shownName, newValue);
    }

    void ComplexEdit(const EditContext &c, int index, std::string &newValue) const override
    {
        TextComplexEdit(c, index, newValue);
    }

    void SizePreview(SoftwarePreview &preview, const EditorState &state, QSize area,
                     QRgb face) const override
    {
        preview.SizeForText(area, state.Model.TextProperties.size_y.Text(), face);
    }
    std::optional<int> Render(SoftwarePreview &preview, const EditorState &state) const override
    {
        return preview.RenderText(state.Model, TextPreviewValuesOf(state));
    }
    std::optional<int> Compose(SoftwarePreview &preview, const EditorState &state, QRgb face,
                               QRgb) const override
    {
        return preview.ComposeText(state.Model, TextPreviewValuesOf(state), face);
    }
    void SwitchedOn(EditorController &c) const override
    {
        // The font is loaded only when there is a channel, and before the redraw that uses it;
        // without a channel the window is still redrawn.
        if (ChannelIfAny()) {
            WaitCursor wait;
            c.LoadFont();
        }
        c.Redraw();
    }
    bool UsesFont() const override { return true; }
    bool RedrawsOnRefresh() const override { return true; }

    bool OnScreen() const override { return true; }
    // The image and its textOffsetX stay together in the ScreenImage: ScreenReach and
    // ComposeOnScreen take the offset from there.
    void RenderOnScreen(ScreenImage &screen, const EditorModel &model) const override
    {
        RenderTextObjectImage(screen.image, model.TextFont, model.TextLines,
                              TextPreviewValuesOf(model.TextProperties), screen.textOffsetX);
    }
    // Only the left side moves: an offset of 12 turns a left of 100 into 88, while a negative
    // offset counts as 0 and never narrows the reach.
    void ScreenReach(const ScreenImage &screen, const EditorModel &, long long &left,
                     long long &) const override
    {
        // A centred text reaches left of its corner.
        left -= std::max(screen.textOffsetX, 0);
    }
    void ComposeOnScreen(QImage &part, ScreenImage &screen, const EditorModel &model, QPoint corner,
                         bool includeHidden, QRgb background, const QImage &below) const override
    {
        // A local set of values, so the visibility and position set below stay out of the model's
        // properties.
        TextPreviewValues values = TextPreviewValuesOf(model.TextProperties);
        if (includeHidden)
            values.visible = "true";
        // The given corner replaces the text's own position: (40, 25) becomes "40" and "25".
        values.pos_x = std::to_string(corner.x());
        values.pos_y = std::to_string(corner.y());
        ComposeTextPreview(part, screen.image, model.TextFont, model.TextLines, values,
                           screen.textOffsetX, background, &below);
    }
};

} // namespace

const EditorKind &TextKind()
{
    // Built on the first call and kept until the program ends, so the reference stays valid and
    // callers must not delete it.
    static const Text kind;
    return kind;
}

} // namespace velkora
