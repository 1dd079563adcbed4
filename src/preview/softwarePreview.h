#pragma once
// What Text and Panel editors draw their preview on: the 24-bit preview
// bitmap, the object image, and what the two drawing steps keep between them.
// The window owns one, sizes it with its preview area and calls the steps;
// nothing here knows a widget.
#include "model/editorModel.h"
#include "preview/panelRenderer.h"
#include "preview/pixelOperations.h"
#include "preview/previewOptions.h"
#include "preview/textRenderer.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

namespace velkora
{

class SoftwarePreview
{
  public:
    // Rows beyond any screen are never seen; a script's size_y cannot ask
    // for more than this.
    static constexpr int MaxTextHeight = 8192;

    QImage PreviewBitmap{0, 0, QImage::Format_BGR888};
    RawCanvas ObjectImage;
    int TextOffsetX = 0;
    // The panel bitmap's size as the last render found it.
    QSize PanelBitmapSize;
    // Hidden objects drawn or not, and the background the compose steps fill
    // with in place of the button face they are given.
    PreviewOptions Options;

    // Panel4Resize for a Text: as wide as the preview area and size_y tall
    // (the area's height when size_y is 0 or not a number); the object image
    // as large. Until the next render the bitmap keeps what it showed where
    // it still reaches, and shows `background` in the new part.
    void SizeForText(QSize area, const std::string &sizeY, QRgb background);
    // Panel4Resize for a Panel: both as large as the preview area.
    void SizeForPanel(QSize area, QRgb background);

    // RenderObjectImage; each returns the milliseconds it took.
    int RenderPanel(const EditorModel &model);
    int RenderText(const EditorModel &model, const TextPreviewValues &values);

    // ComposePreview. `shownVisible` is the value list's visible entry, which
    // counts only with Options.asStarted. The Text step returns its
    // milliseconds when they belong in the caption.
    void ComposePanel(const EditorModel &model, const std::string &shownVisible, QRgb buttonFace,
                      QRgb textColour);
    std::optional<int> ComposeText(const EditorModel &model, const TextPreviewValues &values,
                                   QRgb buttonFace);

    // Where the last compose changed the preview bitmap (the whole bitmap
    // after a full one), for a window that repaints only that.
    const std::vector<QRect> &ComposedArea() const { return composedArea_; }

  private:
    // What the panel compose depends on besides the object image's pixels:
    // while it stays the same, only what the renders since changed is
    // composed again.
    struct ComposeInputs {
        TPanelProperties panel;
        std::string shownVisible;
        QSize panelBitmapSize;
        QRgb face = 0;
        QRgb text = 0;
        const QImage *backdrop = nullptr;
        qint64 backdropKey = 0;
        qint64 bitmapKey = 0; // changes with every other write to the bitmap
        bool operator==(const ComposeInputs &) const = default;
    };
    void Size(int width, int height, QRgb background);
    void ObjectImageRedrawn();
    // The checkerboard or BMAP picture for the bitmap's size; null for a
    // colour.
    const QImage *Backdrop();
    PanelRenderMemo panelMemo_;
    QImage backdrop_;
    PreviewBackground backdropFor_;
    TRawBitmap backdropBmap_;
    std::optional<ComposeInputs> composed_;
    std::vector<TrueTypeDigitsText> composedTexts_;
    // What the renders changed in the object image since the last compose.
    std::vector<QRect> pendingDamage_;
    bool pendingWhole_ = true;
    std::vector<QRect> composedArea_;
};

} // namespace velkora
