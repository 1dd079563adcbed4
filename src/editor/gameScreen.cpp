#include "editor/gameScreen.h"

#include "editor/editorController.h"
#include "editor/previewValues.h"
#include "model/elementFields.h"
#include "platform/dialogs.h"
#include "platform/hostChannel.h"
#include "platform/silentAbort.h"
#include "preview/hitRectangles.h"
#include "preview/panelRenderer.h"
#include "preview/pixelOperations.h"
#include "preview/softwarePreview.h"
#include "preview/textRenderer.h"
#include "script/pictureCache.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace velkora
{

namespace
{

// `next` at half strength over `below`: b + floor((n - b) / 2), which is
// floor((n + b) / 2), eight bytes at a time.
void HalfOver(QImage &next, const QImage &below)
{
    const std::size_t bytes = std::size_t(next.width()) * 3;
    constexpr std::uint64_t high = 0xFEFEFEFEFEFEFEFEull;
    for (int y = 0; y < next.height(); ++y) {
        uchar *n = next.scanLine(y);
        const uchar *b = below.constScanLine(y);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t u, v;
            std::memcpy(&u, n + i, 8);
            std::memcpy(&v, b + i, 8);
            const std::uint64_t mean = (u & v) + (((u ^ v) & high) >> 1);
            std::memcpy(n + i, &mean, 8);
        }
        for (; i < bytes; ++i)
            n[i] = uchar((unsigned(n[i]) + unsigned(b[i])) >> 1);
    }
}

QRect ChangedBounds(const QImage &before, const QImage &after)
{
    const int bytes = after.width() * 3;
    int left = after.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const uchar *a = after.constScanLine(y);
        const uchar *b = before.constScanLine(y);
        if (std::memcmp(a, b, std::size_t(bytes)) == 0)
            continue;
        int first = 0, last = bytes - 1;
        while (a[first] == b[first])
            ++first;
        while (a[last] == b[last])
            --last;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first / 3);
        right = std::max(right, last / 3);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void Frame(QImage &image, const QRect &r, QRgb colour)
{
    if (r.isEmpty())
        return;
    FillBitmap(image, r.x(), r.y(), r.width(), 1, colour);
    FillBitmap(image, r.x(), r.bottom(), r.width(), 1, colour);
    FillBitmap(image, r.x(), r.y(), 1, r.height(), colour);
    FillBitmap(image, r.right(), r.y(), 1, r.height(), colour);
}

// How far from a panel's corner its bitmap and elements (other than digits)
// can draw: an element's pictures measured from its corner, beyond its
// rectangle, cover any place a knob or bar can take.
QSize PanelExtent(const EditorModel &model)
{
    std::int64_t right = model.PanelBitmap.Width(), bottom = model.PanelBitmap.Height();
    for (const TPanelSubElement &e : model.Elements) {
        const HitRect r = ElementHitRect(e);
        std::int64_t w = 0, h = 0;
        for (const TBmap *b : {&e.bmap, &e.bmapon, &e.bmapoff, &e.bmapover}) {
            w = std::max<std::int64_t>(w, b->pixels.Width());
            h = std::max<std::int64_t>(h, b->pixels.Height());
        }
        right = std::max(right, e.x + std::max<std::int64_t>(r.w, 0) + w);
        bottom = std::max(bottom, e.y + std::max<std::int64_t>(r.h, 0) + h);
    }
    return QSize(int(std::clamp<std::int64_t>(right, 0, INT_MAX)),
                 int(std::clamp<std::int64_t>(bottom, 0, INT_MAX)));
}

} // namespace

struct GameScreen::Layer {
    ScreenObject object;
    EditorModel model;
    RawCanvas image;
    PanelRenderMemo memo;
    int textOffsetX = 0;

    int LayerNumber() const { return RecordInteger(model, object.kind, "layer"); }
    bool StartsShown() const { return RecordStartsShown(model, object.kind); }
};

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

void GameScreen::Read(TGSTCommon &channel, const std::vector<ScreenObject> &objects)
{
    layers_.clear();
    const PictureCacheScope share;
    for (const ScreenObject &object : objects) {
        if (object.kind == ObjectKind::View)
            continue;
        EditorController editor;
        editor.Kind = object.kind;
        editor.NewObject();
        try {
            if (!editor.Pick(channel, object.name, false, false))
                continue;
            if (object.kind == ObjectKind::Text)
                editor.LoadFont();
        } catch (const SilentAbort &) {
            // Told by the reading; an object half read is no part of the screen.
            continue;
        } catch (const std::exception &e) {
            dialogs().Error(e.what());
            continue;
        }
        auto layer = std::make_unique<Layer>();
        layer->object = object;
        layer->model = editor.State().Model;
        layers_.push_back(std::move(layer));
    }
}

void GameScreen::Update(const ScreenObject &object, const EditorModel &model, const TKivValues &)
{
    for (const std::unique_ptr<Layer> &layer : layers_)
        if (layer->object == object) {
            layer->model = model;
            layer->memo.Forget();
        }
}

std::vector<GameScreen::Layer *> GameScreen::Ordered(bool includeHidden) const
{
    std::vector<Layer *> ordered;
    for (const std::unique_ptr<Layer> &layer : layers_)
        if (includeHidden || layer->StartsShown())
            ordered.push_back(layer.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](const Layer *a, const Layer *b) {
        return a->LayerNumber() < b->LayerNumber();
    });
    return ordered;
}

std::vector<ScreenObject> GameScreen::DrawingOrder(bool includeHidden) const
{
    std::vector<ScreenObject> order;
    for (const Layer *layer : Ordered(includeHidden))
        order.push_back(layer->object);
    return order;
}

const EditorModel *GameScreen::Model(const ScreenObject &object) const
{
    for (const std::unique_ptr<Layer> &layer : layers_)
        if (layer->object == object)
            return &layer->model;
    return nullptr;
}

QImage GameScreen::Compose(const ScreenOptions &options, QRect *editedBounds)
{
    const QSize size = options.size.expandedTo(QSize(0, 0));
    QImage screen(size, QImage::Format_BGR888);
    screen.fill(QColor(options.background));
    // Each object is composed only from its corner to the screen's far edges,
    // in a picture of that size over the same part of the screen, which is
    // all it can change.
    QImage part;
    QRect bounds;
    const QRgb white = qRgb(255, 255, 255);
    const auto clamp32 = [](long long v) {
        return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    for (Layer *ordered : Ordered(options.includeHidden)) {
        Layer &layer = *ordered;
        const EditorModel &model = layer.model;
        const bool panel = layer.object.kind == ObjectKind::Panel;
        const int px = RecordInteger(model, layer.object.kind, "pos_x");
        const int py = RecordInteger(model, layer.object.kind, "pos_y");
        // The object image reaches from the object's corner to the screen's
        // far edges (past them nothing is seen), or for a panel without
        // digits only as far as its bitmap and elements can draw.
        const auto reach = [](int extent, int at) {
            return int(std::clamp<long long>(0LL + extent - at, 0, 2LL * extent));
        };
        int width = reach(size.width(), px);
        int height = reach(size.height(), py);
        const bool toEdges = !panel || std::any_of(model.Elements.begin(), model.Elements.end(),
                                                   [](const TPanelSubElement &e) {
                                                       return e.elementType == etDigits;
                                                   });
        if (!toEdges) {
            const QSize drawn = PanelExtent(model);
            width = std::min(width, drawn.width());
            height = std::min(height, drawn.height());
        }
        if (layer.image.Width() != width || layer.image.Height() != height) {
            layer.image.Resize(width, height);
            layer.memo.Forget();
        }
        if (layer.image.empty())
            continue;
        QSize bitmapSize;
        TextPreviewValues values = TextPreviewValuesOf(model.TextProperties);
        if (options.includeHidden)
            values.visible = "true";
        if (panel)
            bitmapSize =
                RenderPanelObjectImage(layer.image, model.PanelBitmap, model.Elements, &layer.memo);
        else
            RenderTextObjectImage(layer.image, model.TextFont, model.TextLines, values,
                                  layer.textOffsetX);

        // Digits in a TrueType font and centred texts reach left of the
        // corner (and digits above it).
        long long left = panel ? px : 0LL + px - std::max(layer.textOffsetX, 0);
        long long top = py;
        if (panel)
            for (const TPanelSubElement &e : model.Elements) {
                left = std::min(left, 0LL + px + e.x);
                top = std::min(top, 0LL + py + e.y);
            }
        const QPoint origin(int(std::clamp<long long>(left, 0, size.width())),
                            int(std::clamp<long long>(top, 0, size.height())));
        const QPoint end =
            toEdges
                ? QPoint(size.width(), size.height())
                : QPoint(int(std::clamp<long long>(0LL + px + width, origin.x(), size.width())),
                         int(std::clamp<long long>(0LL + py + height, origin.y(), size.height())));
        const QSize partSize(end.x() - origin.x(), end.y() - origin.y());
        if (partSize.isEmpty())
            continue;
        const QImage below(screen.constScanLine(origin.y()) + 3 * origin.x(), partSize.width(),
                           partSize.height(), screen.bytesPerLine(), QImage::Format_BGR888);
        if (part.size() != partSize)
            part = QImage(partSize, QImage::Format_BGR888);

        if (panel) {
            TPanelProperties shifted = model.PanelProperties;
            shifted.pos_x = ScriptNumber(clamp32(0LL + px - origin.x()));
            shifted.pos_y = ScriptNumber(clamp32(0LL + py - origin.y()));
            PanelCompose compose{shifted,
                                 options.includeHidden || model.PanelProperties.Has(pfVisible)
                                     ? std::string("true")
                                     : std::string("false"),
                                 bitmapSize,
                                 model.Elements,
                                 options.background,
                                 white};
            compose.elementRects = &layer.memo.drawn;
            compose.backdrop = &below;
            ComposePanelPreview(part, layer.image, compose);
        } else {
            values.pos_x = std::to_string(clamp32(0LL + px - origin.x()));
            values.pos_y = std::to_string(clamp32(0LL + py - origin.y()));
            ComposeTextPreview(part, layer.image, model.TextFont, model.TextLines, values,
                               layer.textOffsetX, options.background, &below);
        }
        const bool edited = options.edited && *options.edited == layer.object;
        if (edited)
            bounds = ChangedBounds(below, part).translated(origin);
        else if (options.edited && options.dimOthers)
            HalfOver(part, below);
        const std::size_t bytes = 3 * std::size_t(partSize.width());
        for (int y = 0; y < partSize.height(); ++y)
            std::memcpy(screen.scanLine(origin.y() + y) + 3 * origin.x(), part.constScanLine(y),
                        bytes);
    }
    if (options.edited)
        Frame(screen, bounds, options.highlight);
    if (editedBounds)
        *editedBounds = bounds;
    return screen;
}

} // namespace velkora
