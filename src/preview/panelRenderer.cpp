/*
 * Paints a panel and its elements in two stages. The render stage turns elements into views of
 * their pictures, blends them in order over a copy of the panel bitmap in a raw canvas, and with a
 * memo repeats only the rectangles whose pieces changed. The compose stage reads that canvas and
 * blends it at the panel's position over the backdrop of the 24-bit bitmap, so it has to run after
 * the render. Digits in a TrueType font bypass the canvas and are written over the composed bitmap
 * last.
 */
#include "preview/panelRenderer.h"

#include "imaging/fontMetrics.h"
#include "model/elementFields.h"
#include "platform/codePage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace velkora
{

namespace
{

// The picture an element other than digits puts at its position.
RawView ElementImage(const TPanelSubElement &e)
{
    const RawView bmap = ViewOf(e.bmap.pixels);
    switch (e.elementType) {
    case etButton: {
        const TRawBitmap &on = e.bmapon.pixels;
        const TRawBitmap &off = e.bmapoff.pixels;
        // The off picture shows only when both are equally wide; with on 40 wide and off missing,
        // so 0 wide, the on picture is shown instead.
        return ViewOf(on.Width() == off.Width() ? off : on);
    }
    case etSlider:
        return e.vertical ? CropRaw(bmap, 0, 0, bmap.width, e.len())
                          : CropRaw(bmap, 0, 0, e.len(), bmap.height);
    case etBar: {
        // var moves the window over the bitmap, not the place on the panel: var 20 with len 30 on
        // a bitmap 100 wide shows columns 20 to 49 at the element's x. With var -5 the first 5
        // columns stay transparent.
        const int v = IntOrDefault(e.var, 0);
        return e.vertical ? CropRaw(bmap, 0, v, bmap.width, e.len())
                          : CropRaw(bmap, v, 0, e.len(), bmap.height);
    }
    case etWindow:
        return CropRaw(bmap, IntOrDefault(e.varx, 0), IntOrDefault(e.vary, 0), e.dx(), e.dy());
    default:
        return {};
    }
}

// The digit picture: zeros from the cell of "0", a point from that of ".".
void DigitPieces(const TPanelSubElement &e, int imageWidth, std::vector<ElementPiece> &out)
{
    const TFont &font = e.font;
    const RawView picture = ViewOf(font.pixels);
    if (picture.empty())
        return;
    const int cw = font.size;
    const int ch = font.height;
    // Both cells lie in the second row of the font picture, whose rows are ch high: with cw 8 and
    // ch 12 the zero is read from columns 128 to 135 and rows 12 to 23. The product is taken in 64
    // bits, since a large cw could leave the int range.
    const RawView zero = CropRaw(picture, ClampToInt(16LL * cw), ch, cw, ch);
    const RawView point = CropRaw(picture, ClampToInt(14LL * cw), ch, cw, ch);
    const DigitFormat format = DigitFormatOf(e.fixedLen());

    long long x = e.x;
    if (format.whole > 0) {
        // Only the cw columns at each zero's place hold pixels, so the zeros
        // wholly left or right of the object image are skipped, not drawn:
        // a script's len can ask for billions of them.
        if (cw > 0) {
            // Rounding makes the range start up to one cell early, which the blend clips away:
            // with x -100 and cw 8 it starts at zero 11, in columns -12 to -5, and zero 12 is the
            // first to reach the image.
            const long long firstSeen = std::max(0LL, (-x - cw) / cw);
            const long long lastSeen =
                std::min<long long>(format.whole - 1, (imageWidth - 1LL - x) / cw);
            for (long long i = firstSeen; i <= lastSeen; ++i)
                out.push_back({zero, ClampToInt(x + i * cw), e.y});
        }
        // x moves past the skipped zeros too, so the point keeps its place behind them. The count
        // is capped before the multiplication so that the product stays within 64 bits.
        x += std::min<long long>(format.whole, LLONG_MAX / 4 / std::max(1, std::abs(cw))) * cw;
    }
    if (format.decimals > 0) {
        out.push_back({point, ClampToInt(x), e.y});
        for (long long i = 0; i < format.decimals; ++i) {
            x += cw;
            out.push_back({zero, ClampToInt(x), e.y});
        }
    }
}

// The object image as clearing it and copying the panel bitmap leaves it,
// within `area`.
void PutBack(RawCanvas &image, const TRawBitmap &panelBitmap, const QRect &area)
{
    const QRect r = area & QRect(0, 0, image.Width(), image.Height());
    const int coveredWidth = std::min(image.Width(), panelBitmap.Width());
    const int coveredHeight = std::min(image.Height(), panelBitmap.Height());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::uint32_t *row = image.Row(y);
        int x = r.left();
        // Pixels under the panel bitmap are copied, the rest of the row is zeroed: for an area of
        // columns 50 to 79 over a bitmap 60 wide, 50 to 59 are copied and 60 to 79 cleared.
        if (y < coveredHeight && x < coveredWidth) {
            const int n = std::min(r.right() + 1, coveredWidth) - x;
            std::memcpy(row + x, panelBitmap.Row(y) + x, sizeof(std::uint32_t) * std::size_t(n));
            x += n;
        }
        std::fill(row + x, row + r.right() + 1, 0u);
    }
}

// The parts of the element rectangle `r` right of and below the panel bitmap,
// blended by their own alpha as an overlay panel's are: inside the bitmap the
// opaque blend has drawn them already.
void BlendBeyond(QImage &bitmap, const RawView &image, const QRect &r, QSize panel, int px, int py,
                 int alpha)
{
    const auto blend = [&](const QRect &part) {
        if (!part.isEmpty())
            BlendOntoBitmapMasked(
                bitmap, CropRaw(image, part.x(), part.y(), part.width(), part.height()),
                ClampToInt(px + 0LL + part.x()), ClampToInt(py + 0LL + part.y()), alpha);
    };
    // The two parts share no pixel, as the corner belongs to the right one alone; blended twice it
    // would come out too strong. With a 100 by 50 panel and r covering 80 to 119 by 40 to 69, the
    // right part is 100 to 119 by 40 to 69 and the lower one 80 to 99 by 50 to 69.
    blend(QRect(QPoint(std::max(r.left(), panel.width()), r.top()), r.bottomRight()));
    blend(QRect(QPoint(r.left(), std::max(r.top(), panel.height())),
                QPoint(std::min(r.right(), panel.width() - 1), r.bottom())));
}

void AddDamage(std::vector<QRect> &damage, const QRect &r)
{
    if (!r.isEmpty())
        damage.push_back(r);
}

// Joins overlapping rectangles until none overlap, each into the rectangle
// around both. False when redrawing them would cost about as much as the
// whole image.
bool MergeDamage(std::vector<QRect> &damage, const QRect &image)
{
    // The joining below compares pairs and starts over after each join, so its cost grows steeply
    // with the count; beyond this many a full redraw is taken instead.
    constexpr std::size_t MaxRects = 64;
    if (damage.size() > MaxRects)
        return false;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < damage.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < damage.size(); ++j)
                if (damage[i].intersects(damage[j])) {
                    // The grown rectangle may now overlap one that was already compared, so the
                    // search starts again from the first. Each join removes a rectangle, which
                    // ends the loop.
                    damage[i] |= damage[j];
                    damage.erase(damage.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
    }
    long long area = 0;
    for (QRect &r : damage) {
        r &= image;
        area += 1LL * r.width() * r.height();
    }
    // Under half of the image counts as worth it: on 200 by 100 pixels, damage of 9,000 is redrawn
    // in parts and 10,000 gives false. No damage at all gives true, and then nothing is redrawn.
    return 2 * area < 1LL * image.width() * image.height();
}

} // namespace

DigitFormat DigitFormatOf(std::int64_t fixedLen)
{
    // frac(len) × 10 rounded to the nearest integer, ties to even.
    const std::int64_t whole = fixedLen / FixedPointScale;
    const std::int64_t fraction = fixedLen % FixedPointScale; // sign of len
    // Division and remainder keep the sign of len, so negative values need the mirrored branch. A
    // fraction of 2500 leaves rest 500 at tenths 2, which is even and stays; 3500 goes from 3 to
    // 4, and 9600 to 10.
    std::int64_t tenths = fraction / 1000;
    const std::int64_t rest = fraction % 1000;
    if (rest > 500 || (rest == 500 && (tenths & 1)))
        ++tenths;
    else if (rest < -500 || (rest == -500 && (tenths & 1)))
        --tenths;
    DigitFormat f;
    f.decimals = tenths;
    // The point and its zeros take their cells out of the whole part: 5.2 has 2 tenths, so 5 - 2 -
    // 1 = 2 zeros stand before the point and 2 after it, 5 characters in all.
    f.whole = tenths == 0 ? whole : whole - tenths - 1;
    return f;
}

std::string DigitText(const DigitFormat &format, std::int64_t maxZeros)
{
    std::string text(
        std::size_t(std::clamp<std::int64_t>(format.whole, 0, std::max<std::int64_t>(maxZeros, 0))),
        '0');
    if (format.decimals > 0) {
        text += '.';
        text.append(std::size_t(format.decimals), '0');
    }
    return text;
}

void AppendElementPieces(const TPanelSubElement &e, int imageWidth, std::vector<ElementPiece> &out)
{
    if (e.elementType == etDigits) {
        if (e.font.kind != TrueTypeFontKind)
            DigitPieces(e, imageWidth, out);
        return;
    }
    const RawView picture = ElementImage(e);
    if (!picture.empty())
        out.push_back({picture, e.x, e.y});
}

QSize RenderPanelObjectImage(RawCanvas &objectImage, const TRawBitmap &panelBitmap,
                             const std::vector<TPanelSubElement> &elements, PanelRenderMemo *memo)
{
    const QSize panelSize(panelBitmap.Width(), panelBitmap.Width() ? panelBitmap.Height() : 0);
    if (objectImage.empty()) {
        if (memo)
            memo->Forget();
        return panelSize;
    }
    const QSize imageSize(objectImage.Width(), objectImage.Height());
    const QRect wholeImage(QPoint(0, 0), imageSize);

    std::vector<ElementPiece> pieces;
    std::vector<std::size_t> firstPiece;
    std::vector<QRect> drawn;
    firstPiece.reserve(elements.size() + 1);
    drawn.reserve(elements.size());
    for (const TPanelSubElement &e : elements) {
        const std::size_t first = pieces.size();
        firstPiece.push_back(first);
        AppendElementPieces(e, imageSize.width(), pieces);
        QRect r;
        for (std::size_t k = first; k < pieces.size(); ++k)
            r |= RawBlendArea(imageSize, pieces[k].picture, pieces[k].x, pieces[k].y);
        drawn.push_back(r);
    }
    firstPiece.push_back(pieces.size());

    // Two empty bitmaps count as the same, having no pixels to share. Otherwise sharing is what
    // counts, so an equal picture in other memory brings a full redraw.
    const bool samePanel = panelBitmap.empty()
                               ? memo && memo->panelBitmap.empty()
                               : memo && panelBitmap.SharesPixelsWith(memo->panelBitmap);
    std::vector<QRect> damage;
    // The address and size tell another canvas from the remembered one. They do not show a canvas
    // overwritten or cleared in place, which is why its owner has to call Forget().
    bool whole = !(memo && memo->valid && samePanel && memo->image == objectImage.Row(0) &&
                   memo->imageSize == imageSize);
    if (!whole) {
        const std::size_t before = memo->drawn.size();
        const std::size_t now = elements.size();
        const auto samePieces = [&](std::size_t i) {
            return std::equal(memo->pieces.begin() + std::ptrdiff_t(memo->firstPiece[i]),
                              memo->pieces.begin() + std::ptrdiff_t(memo->firstPiece[i + 1]),
                              pieces.begin() + std::ptrdiff_t(firstPiece[i]),
                              pieces.begin() + std::ptrdiff_t(firstPiece[i + 1]));
        };
        for (std::size_t i = 0; i < std::max(before, now); ++i) {
            if (i < before && i < now && samePieces(i))
                continue;
            // The old place has to lose the element and the new one has to gain it. Elements are
            // matched by index, so after an insertion in the middle the later ones are compared
            // with their former neighbours.
            if (i < before)
                AddDamage(damage, memo->drawn[i]);
            if (i < now)
                AddDamage(damage, drawn[i]);
        }
        whole = !MergeDamage(damage, wholeImage);
    }

    if (whole) {
        damage.assign(1, wholeImage);
        PutBack(objectImage, panelBitmap, wholeImage);
        for (const ElementPiece &p : pieces)
            BlendRawOntoRaw(objectImage, p.picture, p.x, p.y);
    } else {
        // Within each damaged rectangle everything is drawn again in order,
        // so elements that did not change but lie there come out the same.
        for (const QRect &d : damage) {
            // Blending onto earlier results would apply an element twice, so the rectangle first
            // goes back to the bare panel bitmap; the clip d keeps the blends off pixels that were
            // not put back.
            PutBack(objectImage, panelBitmap, d);
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (!drawn[i].intersects(d))
                    continue;
                for (std::size_t k = firstPiece[i]; k < firstPiece[i + 1]; ++k)
                    BlendRawOntoRaw(objectImage, pieces[k].picture, pieces[k].x, pieces[k].y, d);
            }
        }
    }
    if (memo) {
        memo->valid = true;
        memo->panelBitmap = panelBitmap;
        memo->image = objectImage.Row(0);
        memo->imageSize = imageSize;
        memo->drawn = std::move(drawn);
        memo->pieces = std::move(pieces);
        memo->firstPiece = std::move(firstPiece);
        // The old pictures are let go only now, after the comparison by address is over; the new
        // ones are held for the next.
        memo->held.clear();
        for (const TPanelSubElement &e : elements)
            for (const TRawBitmap *b :
                 {&e.bmap.pixels, &e.bmapon.pixels, &e.bmapoff.pixels, &e.font.pixels})
                if (!b->empty())
                    memo->held.push_back(*b);
        memo->damage = std::move(damage);
        memo->whole = whole;
    }
    return panelSize;
}

int PanelBlendAlpha(const TPanelProperties &panel)
{
    if (!panel.Has(pfTransparent))
        return 255;
    if (panel.Has(pfD3d))
        return std::clamp(panel.alpha.Or(50), 0, 100) * 255 / 100;
    return 50;
}

namespace
{

// The compose into `bitmap`, which holds the preview bitmap's pixels from
// `origin` on, over `backdrop` (of the same part, or none).
void ComposeInto(QImage &bitmap, const RawCanvas &objectImage, const PanelCompose &in,
                 const QImage *backdrop, QPoint origin)
{
    const TPanelProperties &panel = in.panel;
    if (in.shownVisible != "true" && !panel.Has(pfVisible)) {
        FillBackdrop(bitmap, {in.buttonFace, backdrop});
        return;
    }
    const int alpha = PanelBlendAlpha(panel);
    // Beyond the bitmap's edges any place is as good as another.
    const int px = ClampToInt(panel.pos_x.Or(0) - 0LL - origin.x());
    const int py = ClampToInt(panel.pos_y.Or(0) - 0LL - origin.y());
    const bool hasBitmap = !in.panelBitmapSize.isEmpty();
    if (!panel.Has(pfOverlay) && hasBitmap) {
        // Right of and below the panel bitmap the background comes back,
        // covering the black the empty object image leaves there.
        BlendOverBackdrop(bitmap, {in.buttonFace, backdrop}, objectImage.View(), px, py, alpha,
                          false, px + 0LL + in.panelBitmapSize.width(),
                          py + 0LL + in.panelBitmapSize.height());
        if (in.elementRects)
            for (const QRect &r : *in.elementRects)
                if (!r.isEmpty())
                    BlendBeyond(bitmap, objectImage.View(), r, in.panelBitmapSize, px, py, alpha);
    } else {
        // Masked, so pixels that no element or bitmap has touched keep weight 0 and let the
        // backdrop through.
        BlendOverBackdrop(bitmap, {in.buttonFace, backdrop}, objectImage.View(), px, py, alpha,
                          true);
    }
}

} // namespace

std::vector<TrueTypeDigitsText> TrueTypeDigitsTexts(const QImage &previewBitmap,
                                                    const PanelCompose &in)
{
    std::vector<TrueTypeDigitsText> texts(in.elements.size());
    const TPanelProperties &panel = in.panel;
    if (in.shownVisible != "true" && !panel.Has(pfVisible))
        return texts;
    const long long px = panel.pos_x.Or(0);
    const long long py = panel.pos_y.Or(0);
    // What lies this far outside the bitmap is never seen.
    static constexpr long long Far = 1 << 24;
    const auto cut = [](long long v) { return int(std::clamp(v, -Far, Far)); };
    for (std::size_t i = 0; i < in.elements.size(); ++i) {
        const TPanelSubElement &e = in.elements[i];
        if (e.elementType != etDigits || e.font.kind != TrueTypeFontKind)
            continue;
        // A "0" is at least one pixel wide: more zeros than the bitmap is wide
        // could never be seen.
        TrueTypeDigitsText &t = texts[i];
        t.text = DigitText(DigitFormatOf(e.fixedLen()), previewBitmap.width());
        if (t.text.empty())
            continue;
        t.face = e.font.face;
        t.style = e.font.style;
        t.size = e.font.size;
        const QFontMetrics metrics(FontForCellHeight(t.face, t.size, t.style));
        // drawText takes the baseline while e.y is the top of the cell, so the ascent is added:
        // panel at 100, element at 20 and ascent 13 give 133.
        t.baseline = QPoint(cut(px + e.x), cut(py + e.y + metrics.ascent()));
        // The ink and the background behind the text, and a line height more
        // on every side for what a font draws beyond both.
        const QRect ink = metrics.boundingRect(ToQString(t.text));
        const QRect background(0, -metrics.ascent(), metrics.horizontalAdvance(ToQString(t.text)),
                               metrics.height());
        const int margin = metrics.height();
        t.area =
            (ink | background).adjusted(-margin, -margin, margin, margin).translated(t.baseline);
    }
    return texts;
}

namespace
{

void WriteTrueTypeDigits(QImage &previewBitmap, const PanelCompose &in,
                         const std::vector<TrueTypeDigitsText> &texts, const QRect *clip)
{
    QPainter painter;
    for (const TrueTypeDigitsText &t : texts) {
        if (t.text.empty() || (clip && !t.area.intersects(*clip)))
            continue;
        if (!painter.isActive()) {
            painter.begin(&previewBitmap);
            if (clip)
                painter.setClipRect(*clip);
        }
        const QFont font = FontForCellHeight(t.face, t.size, t.style);
        painter.setFont(font);
        painter.setPen(QColor(in.textColour));
        painter.setBackground(QColor(in.buttonFace));
        // The text's background is filled with the button face, also where a backdrop picture lies
        // under it.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.drawText(t.baseline, ToQString(t.text));
    }
}

} // namespace

void ComposePanelPreviewPart(QImage &previewBitmap, const RawCanvas &objectImage,
                             const PanelCompose &in, const QRect &area,
                             const std::vector<TrueTypeDigitsText> &texts)
{
    if (objectImage.empty() || previewBitmap.isNull() ||
        previewBitmap.format() != QImage::Format_BGR888)
        return;
    const QRect r = area & previewBitmap.rect();
    if (r.isEmpty())
        return;
    {
        const qsizetype offset = 3 * qsizetype(r.left());
        // Views of the part, sharing the pixels of the whole.
        QImage part(previewBitmap.scanLine(r.top()) + offset, r.width(), r.height(),
                    previewBitmap.bytesPerLine(), QImage::Format_BGR888);
        // Cut at the same place as the part, since the blend uses a picture only when its size
        // equals the bitmap's. One that does not fit the whole preview is left out, and the colour
        // is used.
        std::optional<QImage> backdrop;
        if (in.backdrop && in.backdrop->size() == previewBitmap.size() &&
            in.backdrop->format() == previewBitmap.format())
            backdrop.emplace(in.backdrop->constScanLine(r.top()) + offset, r.width(), r.height(),
                             in.backdrop->bytesPerLine(), QImage::Format_BGR888);
        ComposeInto(part, objectImage, in, backdrop ? &*backdrop : nullptr, r.topLeft());
    }
    // Texts carry coordinates of the whole bitmap, so they go there and not into the part, clipped
    // to r.
    WriteTrueTypeDigits(previewBitmap, in, texts, &r);
}

void ComposePanelPreview(QImage &previewBitmap, const RawCanvas &objectImage,
                         const PanelCompose &in)
{
    if (objectImage.empty() || previewBitmap.isNull())
        return;
    ComposeInto(previewBitmap, objectImage, in, in.backdrop, QPoint(0, 0));
    WriteTrueTypeDigits(previewBitmap, in, TrueTypeDigitsTexts(previewBitmap, in), nullptr);
}

} // namespace velkora
