#pragma once
// The Panel preview: the panel bitmap and its elements painted into the object
// image, which is then blended into the 24-bit preview bitmap at the panel's
// position, translucent by its flags and alpha.
#include "model/editorModel.h"
#include "preview/pixelOperations.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace velkora
{

// The zeros (and point) a digits element shows for its fixed-point len.
struct DigitFormat {
    std::int64_t whole = 0;    // zeros before the point; none when below 1
    std::int64_t decimals = 0; // zeros after the point; no point when below 1
};
DigitFormat DigitFormatOf(std::int64_t fixedLen);
// The same as text, for digits in a TrueType font; at most `maxZeros` zeros
// in front of the point, since more could never be seen.
std::string DigitText(const DigitFormat &format, std::int64_t maxZeros);

// One picture an element blends into the object image, by its own alpha.
struct ElementPiece {
    RawView picture;
    int x = 0;
    int y = 0;
    bool operator==(const ElementPiece &o) const
    {
        const RawView &a = picture, &b = o.picture;
        return x == o.x && y == o.y && a.pixels == b.pixels && a.stride == b.stride &&
               a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top &&
               a.right == b.right && a.bottom == b.bottom;
    }
};

// The pictures element `e` blends, in order, into an object image
// `imageWidth` wide; none for digits in a TrueType font, which the compose
// step writes.
void AppendElementPieces(const TPanelSubElement &e, int imageWidth, std::vector<ElementPiece> &out);

// What a panel render left in the object image. With it, the next render of
// the same panel bitmap into the same image redraws only where an element
// changed: a drag then touches the moved element's old and new places, not the
// whole image. The image's owner must Forget() whenever anything else writes
// into the image.
struct PanelRenderMemo {
    void Forget() { valid = false; }

    bool valid = false;
    TRawBitmap panelBitmap; // shares the pixels
    const std::uint32_t *image = nullptr;
    QSize imageSize;
    // Per element: the part of the image it went over (empty when none), and
    // its pieces, pieces[firstPiece[i] .. firstPiece[i + 1] - 1].
    std::vector<QRect> drawn;
    std::vector<ElementPiece> pieces;
    std::vector<std::size_t> firstPiece;
    // The pictures the pieces point into, held so that no other picture can
    // take their place in memory while the memo compares by address.
    std::vector<TRawBitmap> held;
    // Where the last render changed the image; the whole image when `whole`.
    std::vector<QRect> damage;
    bool whole = true;
};

// RenderObjectImage, Panel branch: clears the object image, copies the panel
// bitmap to its top left corner and blends every element over it in order.
// Returns the panel bitmap's size, which the compose step needs.
QSize RenderPanelObjectImage(RawCanvas &objectImage, const TRawBitmap &panelBitmap,
                             const std::vector<TPanelSubElement> &elements,
                             PanelRenderMemo *memo = nullptr);

// The blend weight 0..255 of a panel's pixels: opaque unless transparent,
// alpha percent only with d3d, 50 of 255 otherwise. An alpha beyond 0..100
// (only a script can bring one) counts as its nearer limit.
int PanelBlendAlpha(const TPanelProperties &panel);

struct PanelCompose {
    const TPanelProperties &panel;
    // The value list's visible entry: the panel's while it is shown, an
    // element's (none, so empty) while one is.
    std::string shownVisible;
    QSize panelBitmapSize;
    const std::vector<TPanelSubElement> &elements;
    QRgb buttonFace;
    QRgb textColour; // of digits in a TrueType font
    // Where the last render drew elements into the object image. Their parts
    // beyond the panel bitmap are drawn whole, as the game draws them.
    const std::vector<QRect> *elementRects = nullptr;
    // A picture of the preview bitmap's size shown in place of the button face.
    const QImage *backdrop = nullptr;
};

// ComposePreview, Panel branch: the whole preview bitmap anew. A panel without
// a bitmap is transparent where no element is drawn.
void ComposePanelPreview(QImage &previewBitmap, const RawCanvas &objectImage,
                         const PanelCompose &in);

// What digits in a TrueType font write over the composed preview: the text
// from its baseline, and a rectangle of the bitmap that holds every pixel of
// it with room to spare. Empty for every other element.
struct TrueTypeDigitsText {
    std::string text;
    std::string face;
    std::uint8_t style = 0;
    int size = 0;
    QPoint baseline;
    QRect area;
    bool operator==(const TrueTypeDigitsText &) const = default;
};
// One for each element, in order.
std::vector<TrueTypeDigitsText> TrueTypeDigitsTexts(const QImage &previewBitmap,
                                                    const PanelCompose &in);

// The same pixels as ComposePanelPreview, but only inside `area` of the
// bitmap; the rest is left as it is. `texts` are those of the elements.
void ComposePanelPreviewPart(QImage &previewBitmap, const RawCanvas &objectImage,
                             const PanelCompose &in, const QRect &area,
                             const std::vector<TrueTypeDigitsText> &texts);

} // namespace velkora
