#include "preview/panelRenderer.h"

#include "imaging/fontMetrics.h"
#include "model/elementFields.h"
#include "platform/codePage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstring>

namespace velkora
{

namespace
{

constexpr std::uint8_t TrueTypeFontKind = 2;

int ClampToInt(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The picture an element other than digits puts at its position.
RawView ElementImage(const TPanelSubElement &e)
{
    const RawView bmap = ViewOf(e.bmap.pixels);
    switch (e.elementType) {
    case etButton: {
        const TRawBitmap &on = e.bmapon.pixels;
        const TRawBitmap &off = e.bmapoff.pixels;
        return ViewOf(on.Width() == off.Width() ? off : on);
    }
    case etSlider:
        return e.vertical ? CropRaw(bmap, 0, 0, bmap.width, e.len())
                          : CropRaw(bmap, 0, 0, e.len(), bmap.height);
    case etBar: {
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
QRect DrawDigits(RawCanvas &target, const TPanelSubElement &e)
{
    const TFont &font = e.font;
    const RawView picture = ViewOf(font.pixels);
    if (picture.empty())
        return {};
    QRect drawn;
    const int cw = font.size;
    const int ch = font.height;
    const RawView zero = CropRaw(picture, ClampToInt(16LL * cw), ch, cw, ch);
    const RawView point = CropRaw(picture, ClampToInt(14LL * cw), ch, cw, ch);
    const DigitFormat format = DigitFormatOf(e.fixedLen());

    long long x = e.x;
    if (format.whole > 0) {
        // Only the cw columns at each zero's place hold pixels, so the zeros
        // wholly left or right of the object image are skipped, not drawn:
        // a script's len can ask for billions of them.
        if (cw > 0) {
            const long long firstSeen = std::max(0LL, (-x - cw) / cw);
            const long long lastSeen =
                std::min<long long>(format.whole - 1, (target.Width() - 1LL - x) / cw);
            for (long long i = firstSeen; i <= lastSeen; ++i)
                drawn |= BlendRawOntoRaw(target, zero, ClampToInt(x + i * cw), e.y);
        }
        x += std::min<long long>(format.whole, LLONG_MAX / 4 / std::max(1, std::abs(cw))) * cw;
    }
    if (format.decimals > 0) {
        drawn |= BlendRawOntoRaw(target, point, ClampToInt(x), e.y);
        for (long long i = 0; i < format.decimals; ++i) {
            x += cw;
            drawn |= BlendRawOntoRaw(target, zero, ClampToInt(x), e.y);
        }
    }
    return drawn;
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
    blend(QRect(QPoint(std::max(r.left(), panel.width()), r.top()), r.bottomRight()));
    blend(QRect(QPoint(r.left(), std::max(r.top(), panel.height())),
                QPoint(std::min(r.right(), panel.width() - 1), r.bottom())));
}

} // namespace

DigitFormat DigitFormatOf(std::int64_t fixedLen)
{
    // frac(len) × 10 rounded to the nearest integer, ties to even.
    const std::int64_t whole = fixedLen / FixedPointScale;
    const std::int64_t fraction = fixedLen % FixedPointScale; // sign of len
    std::int64_t tenths = fraction / 1000;
    const std::int64_t rest = fraction % 1000;
    if (rest > 500 || (rest == 500 && (tenths & 1)))
        ++tenths;
    else if (rest < -500 || (rest == -500 && (tenths & 1)))
        --tenths;
    DigitFormat f;
    f.decimals = tenths;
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
    const bool samePanel = panelBitmap.empty()
                               ? memo && memo->panelBitmap.empty()
                               : memo && panelBitmap.SharesPixelsWith(memo->panelBitmap);
    if (memo && memo->valid && samePanel && memo->image == objectImage.Row(0) &&
        memo->imageSize == imageSize) {
        for (const QRect &r : memo->drawn)
            PutBack(objectImage, panelBitmap, r);
    } else {
        PutBack(objectImage, panelBitmap, QRect(QPoint(0, 0), imageSize));
    }

    std::vector<QRect> drawn;
    for (const TPanelSubElement &e : elements) {
        QRect r;
        if (e.elementType == etDigits) {
            if (e.font.kind != TrueTypeFontKind)
                r = DrawDigits(objectImage, e);
        } else {
            r = BlendRawOntoRaw(objectImage, ElementImage(e), e.x, e.y);
        }
        if (!r.isEmpty())
            drawn.push_back(r);
    }
    if (memo) {
        memo->valid = true;
        memo->panelBitmap = panelBitmap;
        memo->image = objectImage.Row(0);
        memo->imageSize = imageSize;
        memo->drawn = std::move(drawn);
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

void ComposePanelPreview(QImage &previewBitmap, const RawCanvas &objectImage,
                         const PanelCompose &in)
{
    if (objectImage.empty() || previewBitmap.isNull())
        return;
    const TPanelProperties &panel = in.panel;
    if (in.shownVisible != "true" && !panel.Has(pfVisible)) {
        FillBackdrop(previewBitmap, {in.buttonFace, in.backdrop});
        return;
    }
    const int alpha = PanelBlendAlpha(panel);
    const int px = panel.pos_x.Or(0);
    const int py = panel.pos_y.Or(0);
    const bool hasBitmap = !in.panelBitmapSize.isEmpty();
    if (!panel.Has(pfOverlay) && hasBitmap) {
        // Right of and below the panel bitmap the background comes back,
        // covering the black the empty object image leaves there.
        BlendOverBackdrop(previewBitmap, {in.buttonFace, in.backdrop}, objectImage.View(), px, py,
                          alpha, false, px + 0LL + in.panelBitmapSize.width(),
                          py + 0LL + in.panelBitmapSize.height());
        if (in.elementRects)
            for (const QRect &r : *in.elementRects)
                BlendBeyond(previewBitmap, objectImage.View(), r, in.panelBitmapSize, px, py,
                            alpha);
    } else {
        BlendOverBackdrop(previewBitmap, {in.buttonFace, in.backdrop}, objectImage.View(), px, py,
                          alpha, true);
    }

    QPainter painter;
    for (const TPanelSubElement &e : in.elements) {
        if (e.elementType != etDigits || e.font.kind != TrueTypeFontKind)
            continue;
        // A "0" is at least one pixel wide: more zeros than the bitmap is wide
        // could never be seen.
        const std::string text = DigitText(DigitFormatOf(e.fixedLen()), previewBitmap.width());
        if (text.empty())
            continue;
        if (!painter.isActive())
            painter.begin(&previewBitmap);
        const QFont font = FontForCellHeight(e.font.face, e.font.size, e.font.style);
        painter.setFont(font);
        painter.setPen(QColor(in.textColour));
        painter.setBackground(QColor(in.buttonFace));
        painter.setBackgroundMode(Qt::OpaqueMode);
        const QFontMetrics metrics(font);
        painter.drawText(QPointF(double(px) + e.x, double(py) + e.y + metrics.ascent()),
                         ToQString(text));
    }
}

} // namespace velkora
