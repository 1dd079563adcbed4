/*
 * Sizes, renders and composes the preview of Texts and Panels. A render step draws into
 * ObjectImage and notes in pendingWhole_ and pendingDamage_ what a later panel compose must bring
 * over. ComposePanel repaints just those rectangles while its other inputs match the last compose,
 * and the whole bitmap otherwise. ComposeText repaints the whole bitmap and drops the panel's
 * record. The calls must run in the order size, render, compose, because each step reads what the
 * one before left in the members.
 */
#include "preview/softwarePreview.h"

#include "model/elementFields.h"
#include "preview/panelRenderer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

namespace velkora
{

namespace
{

// Counts from its construction, on the steady clock so that a change of the system time cannot
// disturb it. Fractions are cut off: 1.9 ms reads as 1.
class Stopwatch
{
  public:
    int Milliseconds() const
    {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start_)
                       .count());
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

void SoftwarePreview::Size(int width, int height, QRgb background)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (PreviewBitmap.size() != QSize(width, height)) {
        // A new bitmap would show whatever its memory held until the end of
        // the sizing renders it.
        QImage resized(width, height, QImage::Format_BGR888);
        resized.fill(QColor(background));
        const int rows = std::min(height, PreviewBitmap.height());
        // Three bytes per BGR888 pixel. Rows are copied one by one because QImage pads each to a
        // multiple of 4 bytes, so lines of different widths have different strides: 5 pixels are
        // 15 bytes in a 16-byte line.
        const int bytes = 3 * std::min(width, PreviewBitmap.width());
        for (int y = 0; y < rows; ++y)
            std::memcpy(resized.scanLine(y), PreviewBitmap.constScanLine(y), std::size_t(bytes));
        PreviewBitmap = std::move(resized);
    }
    // Tested apart from the bitmap, as either may already have the right size. The memo describes
    // pixels of the old canvas, so it must go, and the next compose must be a full one.
    if (ObjectImage.Width() != width || ObjectImage.Height() != height) {
        ObjectImage.Resize(width, height);
        panelMemo_.Forget();
        ObjectImageRedrawn();
    }
}

void SoftwarePreview::ObjectImageRedrawn()
{
    // A whole redraw covers every single rectangle, so the list is emptied and RenderPanel adds
    // none until the next panel compose.
    pendingWhole_ = true;
    pendingDamage_.clear();
}

void SoftwarePreview::SizeForText(QSize area, const std::string &sizeY, QRgb background)
{
    // Zero stands for both "0" and text that is no number. Other values are limited: "-5" gives
    // height 0, "9000" gives 8192.
    const int asked = IntOrDefault(sizeY, 0);
    Size(area.width(), asked == 0 ? area.height() : std::clamp(asked, 0, MaxTextHeight),
         background);
}

void SoftwarePreview::SizeForPanel(QSize area, QRgb background)
{
    Size(area.width(), area.height(), background);
}

int SoftwarePreview::RenderPanel(const EditorModel &model)
{
    const Stopwatch watch;
    PanelBitmapSize =
        RenderPanelObjectImage(ObjectImage, model.PanelBitmap, model.Elements, &panelMemo_);
    // The memo tells how much this render changed. Rectangles are appended, not replaced, since
    // several renders may run before one compose.
    if (!panelMemo_.valid || panelMemo_.whole)
        ObjectImageRedrawn();
    else if (!pendingWhole_)
        pendingDamage_.insert(pendingDamage_.end(), panelMemo_.damage.begin(),
                              panelMemo_.damage.end());
    return watch.Milliseconds();
}

int SoftwarePreview::RenderText(const EditorModel &model, const TextPreviewValues &values)
{
    const Stopwatch watch;
    // The text overwrites the canvas the memo describes; a later RenderPanel relying on it would
    // take text pixels for panel ones.
    panelMemo_.Forget();
    ObjectImageRedrawn();
    RenderTextObjectImage(ObjectImage, model.TextFont, model.TextLines, values, TextOffsetX);
    return watch.Milliseconds();
}

void SoftwarePreview::ComposePanel(const EditorModel &model, const std::string &shownVisible,
                                   QRgb buttonFace, QRgb textColour)
{
    PanelCompose compose{model.PanelProperties,
                         Options.asStarted ? shownVisible : std::string("true"),
                         PanelBitmapSize,
                         model.Elements,
                         Options.background.Fill(buttonFace),
                         textColour};
    // Points into the memo of the last RenderPanel, so that render has to precede this call.
    compose.elementRects = &panelMemo_.drawn;
    compose.backdrop = Backdrop();

    // The backdrop's address is the same for every picture, so its cache key is compared too. The
    // bitmap's key reveals writes made since the last compose.
    ComposeInputs inputs{model.PanelProperties,
                         compose.shownVisible,
                         PanelBitmapSize,
                         compose.buttonFace,
                         textColour,
                         compose.backdrop,
                         compose.backdrop ? compose.backdrop->cacheKey() : 0,
                         PreviewBitmap.cacheKey()};
    std::vector<TrueTypeDigitsText> texts = TrueTypeDigitsTexts(PreviewBitmap, compose);
    composedArea_.clear();
    if (composed_ && *composed_ == inputs && !pendingWhole_) {
        // Damage is in object image coordinates and moves by the panel's position: x 10 with pos_x
        // 20 becomes 30. The sum is made in long long, and clamping to half the int range leaves
        // room to add a width.
        const int px = model.PanelProperties.pos_x.Or(0);
        const int py = model.PanelProperties.pos_y.Or(0);
        std::vector<QRect> changed;
        for (const QRect &d : pendingDamage_)
            changed.push_back(
                QRect(int(std::clamp<long long>(d.x() + 0LL + px, INT_MIN / 2, INT_MAX / 2)),
                      int(std::clamp<long long>(d.y() + 0LL + py, INT_MIN / 2, INT_MAX / 2)),
                      d.width(), d.height()));
        // Texts written over the preview leave their old place and take the new.
        for (std::size_t i = 0; i < std::max(texts.size(), composedTexts_.size()); ++i) {
            // Texts are paired by index. A differing pair marks both areas, so the old text is
            // wiped and the new one drawn; an entry in just one list marks its own.
            const bool before = i < composedTexts_.size(), now = i < texts.size();
            if (before && now && composedTexts_[i] == texts[i])
                continue;
            for (const TrueTypeDigitsText *t :
                 {before ? &composedTexts_[i] : nullptr, now ? &texts[i] : nullptr})
                if (t && !t->text.empty())
                    changed.push_back(t->area);
        }
        for (const QRect &c : changed) {
            // Parts outside the bitmap are dropped, so composedArea_ holds only rectangles that
            // were really repainted.
            const QRect r = c & PreviewBitmap.rect();
            if (r.isEmpty())
                continue;
            ComposePanelPreviewPart(PreviewBitmap, ObjectImage, compose, r, texts);
            composedArea_.push_back(r);
        }
    } else {
        ComposePanelPreview(PreviewBitmap, ObjectImage, compose);
        composedArea_.push_back(PreviewBitmap.rect());
    }
    pendingDamage_.clear();
    pendingWhole_ = false;
    // Composing has itself changed the key. With the key read before it, the next comparison would
    // fail and force a full compose.
    inputs.bitmapKey = PreviewBitmap.cacheKey();
    composed_ = std::move(inputs);
    composedTexts_ = std::move(texts);
}

const QImage *SoftwarePreview::Backdrop()
{
    const PreviewBackground &b = Options.background;
    if (b.kind != PreviewBackground::Kind::Checkerboard && b.kind != PreviewBackground::Kind::Bmap)
        return nullptr;
    // The picture is rebuilt only when the size, the setting or the BMAP differs. Two empty BMAPs
    // count as equal through a test of their own.
    if (backdrop_.size() != PreviewBitmap.size() || !(backdropFor_ == b) ||
        !(backdropBmap_.SharesPixelsWith(Options.bmapPicture) ||
          (backdropBmap_.empty() && Options.bmapPicture.empty()))) {
        backdrop_ = BackdropPicture(b, Options.bmapPicture, PreviewBitmap.size());
        backdropFor_ = b;
        backdropBmap_ = Options.bmapPicture;
    }
    return backdrop_.isNull() ? nullptr : &backdrop_;
}

std::optional<int> SoftwarePreview::ComposeText(const EditorModel &model,
                                                const TextPreviewValues &values, QRgb buttonFace)
{
    const Stopwatch watch;
    // The bitmap is about to hold a Text, so the next ComposePanel must not build on its earlier
    // result.
    composed_.reset();
    composedArea_.assign(1, PreviewBitmap.rect());
    TextPreviewValues shown = values;
    // Changes the local copy only; the caller's values keep their visible entry.
    if (!Options.asStarted)
        shown.visible = "true";
    if (!ComposeTextPreview(PreviewBitmap, ObjectImage, model.TextFont, model.TextLines, shown,
                            TextOffsetX, Options.background.Fill(buttonFace), Backdrop()))
        return std::nullopt;
    return watch.Milliseconds();
}

} // namespace velkora
