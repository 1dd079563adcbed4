// The Panel editor: the panel's record and its elements, which the user
// selects, adds, deletes and drags in the preview.
#include "editor/editorKind.h"

#include "editor/propertySets.h"
#include "model/kivValues.h"
#include "platform/eventGuard.h"
#include "platform/vocabulary.h"
#include "preview/hitRectangles.h"
#include "preview/panelRenderer.h"
#include "preview/previewOptions.h"
#include "script/resourceLookup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace velkora
{
namespace
{

// How far from a panel's corner its bitmap and elements (other than digits)
// can draw: an element's pictures measured from its corner, beyond its
// rectangle, cover any place a knob or bar can take.
QSize PanelExtent(const EditorModel &model)
{
    // Summed in 64 bits, since a place near the int limit plus a width could overflow an int; the
    // result is brought back into range at the end.
    std::int64_t right = model.PanelBitmap.Width(), bottom = model.PanelBitmap.Height();
    for (const TPanelSubElement &e : model.Elements) {
        const HitRect r = ElementHitRect(e);
        std::int64_t w = 0, h = 0;
        // The largest width and the largest height may come from different pictures; together they
        // bound all four.
        for (const TBmap *b : {&e.bmap, &e.bmapon, &e.bmapoff, &e.bmapover}) {
            w = std::max<std::int64_t>(w, b->pixels.Width());
            h = std::max<std::int64_t>(h, b->pixels.Height());
        }
        // An element at x 10 with a rectangle 40 wide and a widest picture of 16 reaches to 66. A
        // negative rectangle size counts as zero.
        right = std::max(right, e.x + std::max<std::int64_t>(r.w, 0) + w);
        bottom = std::max(bottom, e.y + std::max<std::int64_t>(r.h, 0) + h);
    }
    return QSize(int(std::clamp<std::int64_t>(right, 0, INT_MAX)),
                 int(std::clamp<std::int64_t>(bottom, 0, INT_MAX)));
}

// Holds no state of its own: each method works on the model, state or window it is handed, which
// is why one shared instance serves every caller.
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
        // Item 0 was added without a name when the selector was filled; it gets the panel's name
        // now that the record has been read.
        window.SetSelectorCaption(
            0, SelectorItem(CutToLimit(model.PanelProperties.name, TkivValue::MaxTextLength)));
        ShowProperties(model, list, ShowPanel, [&window] { window.PanelShown(); });
        {
            // The wait cursor lasts for this block only, so it is gone again before the redraw.
            WaitCursor wait;
            model.PanelBitmap = LoadBmap(channel, model.PanelProperties.bmap);
        }
        // Comes after the bitmap is loaded, since the object image is drawn from it; painting then
        // shows the finished preview.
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
        // Visibility is handed on as the text "true" or "false", not as a bool.
        preview.ComposePanel(
            state.Model, state.Model.PanelProperties.Has(pfVisible) ? "true" : "false", face, text);
        return std::nullopt;
    }
    void SwitchedOn(EditorController &c) const override { c.Redraw(); }

    bool OnScreen() const override { return true; }
    std::optional<QSize> ScreenExtent(const EditorModel &model) const override
    {
        // Digits in a TrueType font may write anywhere right of and below them.
        if (std::any_of(model.Elements.begin(), model.Elements.end(),
                        [](const TPanelSubElement &e) { return e.elementType == etDigits; }))
            return std::nullopt;
        return PanelExtent(model);
    }
    void RenderOnScreen(ScreenImage &screen, const EditorModel &model) const override
    {
        // Leaves the bitmap size and the drawn rectangles in `screen`, where ComposeOnScreen picks
        // them up; the image must therefore be rendered before it is composed.
        screen.bitmapSize =
            RenderPanelObjectImage(screen.image, model.PanelBitmap, model.Elements, &screen.memo);
    }
    void ScreenReach(const ScreenImage &, const EditorModel &model, long long &left,
                     long long &top) const override
    {
        // Digits in a TrueType font reach left of and above an element's corner.
        const long long px = left, py = top;
        for (const TPanelSubElement &e : model.Elements) {
            left = std::min(left, px + e.x);
            top = std::min(top, py + e.y);
        }
    }
    void ComposeOnScreen(QImage &part, ScreenImage &screen, const EditorModel &model, QPoint corner,
                         bool includeHidden, QRgb background, const QImage &below) const override
    {
        // A copy is moved to the wanted corner, so the position in the model, which the user
        // edits, stays as it was.
        TPanelProperties shifted = model.PanelProperties;
        shifted.pos_x = ScriptNumber(corner.x());
        shifted.pos_y = ScriptNumber(corner.y());
        // With includeHidden the panel is composed as visible whatever its own flag says.
        PanelCompose compose{shifted,
                             includeHidden || model.PanelProperties.Has(pfVisible)
                                 ? std::string("true")
                                 : std::string("false"),
                             screen.bitmapSize,
                             model.Elements,
                             background,
                             qRgb(255, 255, 255)};
        // These are the rectangles noted when screen.image was rendered, so they belong to that
        // image and not to later changes of the elements.
        compose.elementRects = &screen.memo.drawn;
        compose.backdrop = &below;
        ComposePanelPreview(part, screen.image, compose);
    }
};

} // namespace

const EditorKind &PanelKind()
{
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Panel kind;
    return kind;
}

} // namespace velkora
