/*
 * Keeps one layer for each on-screen object that could be read and draws the layers over one
 * another into a single picture. Read fills the layers, Update replaces one layer's model, and
 * Compose goes through them from the bottom up: it renders the layer's own image, composes that
 * over the part of the screen it can change, and copies the part back. The rendered image and its
 * memo outlive a Compose call, so whatever changes the model or the image size must also forget
 * the memo.
 */
#include "editor/gameScreen.h"

#include "editor/editorController.h"
#include "editor/editorKind.h"
#include "editor/previewValues.h"
#include "platform/dialogs.h"
#include "platform/hostChannel.h"
#include "platform/silentAbort.h"
#include "preview/pixelOperations.h"
#include "script/pictureCache.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

namespace velkora
{

namespace
{

// `next` at half strength over `below`: b + floor((n - b) / 2), which is
// floor((n + b) / 2), eight bytes at a time.
void HalfOver(QImage &next, const QImage &below)
{
    // Three bytes a pixel; the padding at the end of a scan line is left out.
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
            // The shared bits plus half the differing ones give the mean without overflow. The
            // mask clears each byte's lowest bit, so the shift carries nothing into the
            // neighbouring byte. For 7 and 4: 4 + ((3 & 0xFE) >> 1) = 5.
            const std::uint64_t mean = (u & v) + (((u ^ v) & high) >> 1);
            std::memcpy(n + i, &mean, 8);
        }
        // Takes the bytes that do not fill a group of eight: a row of 3 pixels has 9 bytes and
        // leaves one.
        for (; i < bytes; ++i)
            n[i] = uchar((unsigned(n[i]) + unsigned(b[i])) >> 1);
    }
}

// Both pictures must have the same size and three bytes a pixel. The result is the smallest
// rectangle around the differing pixels, so drawing in the colour already there does not count.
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
        // Neither search needs a bound, since memcmp has just shown that the row holds a differing
        // byte.
        while (a[first] == b[first])
            ++first;
        while (a[last] == b[last])
            --last;
        if (top < 0)
            top = y;
        bottom = y;
        // Byte offsets become pixel columns: differing bytes 4 to 10 cover columns 1 to 3.
        left = std::min(left, first / 3);
        right = std::max(right, last / 3);
    }
    // This QRect constructor includes both corners, so a single changed pixel gives a rectangle of
    // 1 by 1.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void Frame(QImage &image, const QRect &r, QRgb colour)
{
    if (r.isEmpty())
        return;
    // The four lines lie inside r, because right() and bottom() name its last column and row.
    FillBitmap(image, r.x(), r.y(), r.width(), 1, colour);
    FillBitmap(image, r.x(), r.bottom(), r.width(), 1, colour);
    FillBitmap(image, r.x(), r.y(), 1, r.height(), colour);
    FillBitmap(image, r.right(), r.y(), 1, r.height(), colour);
}

} // namespace

struct GameScreen::Layer {
    ScreenObject object;
    EditorModel model;
    ScreenImage screen;

    // Both values are taken from the record at each call, so a model set by Update also changes
    // the order and visibility.
    int LayerNumber() const { return RecordInteger(model, object.kind, "layer"); }
    bool StartsShown() const { return RecordStartsShown(model, object.kind); }
};

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

void GameScreen::Read(TGSTCommon &channel, const std::vector<ScreenObject> &objects)
{
    layers_.clear();
    causes_.Clear();
    // Lives until the loop ends, so that objects naming the same picture file can share it.
    const PictureCacheScope share;
    for (const ScreenObject &object : objects) {
        const EditorKind &kind = KindOf(object.kind);
        if (!kind.OnScreen())
            continue;
        // A new controller for each object keeps anything of the previous one out of it.
        EditorController editor;
        editor.Kind = object.kind;
        editor.NewObject();
        try {
            const CollectCauses collect(causes_);
            if (!editor.Pick(channel, object.name, false, false))
                continue;
            if (kind.UsesFont())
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
        // The model is copied out because the controller ends with this pass of the loop.
        layer->model = editor.State().Model;
        layers_.push_back(std::move(layer));
    }
}

void GameScreen::Update(const ScreenObject &object, const EditorModel &model, const TKivValues &)
{
    // An object that Read left out has no layer and is not added here. The memo goes because it
    // belongs to the replaced model.
    for (const std::unique_ptr<Layer> &layer : layers_)
        if (layer->object == object) {
            layer->model = model;
            layer->screen.memo.Forget();
        }
}

std::vector<GameScreen::Layer *> GameScreen::Ordered(bool includeHidden) const
{
    std::vector<Layer *> ordered;
    for (const std::unique_ptr<Layer> &layer : layers_)
        if (includeHidden || layer->StartsShown())
            ordered.push_back(layer.get());
    // Layers with the same number must keep the order in which they were read, hence the stable
    // sort.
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
    // A negative width or height becomes zero.
    const QSize size = options.size.expandedTo(QSize(0, 0));
    QImage screen(size, QImage::Format_BGR888);
    screen.fill(QColor(options.background));
    // Each object is composed only from its corner to the screen's far edges,
    // in a picture of that size over the same part of the screen, which is
    // all it can change.
    QImage part;
    QRect bounds;
    const auto clamp32 = [](long long v) {
        return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    for (Layer *ordered : Ordered(options.includeHidden)) {
        Layer &layer = *ordered;
        const EditorModel &model = layer.model;
        const EditorKind &kind = KindOf(layer.object.kind);
        ScreenImage &image = layer.screen;
        const int px = RecordInteger(model, layer.object.kind, "pos_x");
        const int py = RecordInteger(model, layer.object.kind, "pos_y");
        // The object image reaches from the object's corner to the screen's
        // far edges (past them nothing is seen), or only as far as the
        // object can draw when the kind tells it.
        const auto reach = [](int extent, int at) {
            // On a screen 1024 wide, an object at 1000 reaches 24 pixels, one at -200 reaches 1224
            // and one at 2000 none. The cap of twice the extent keeps an object far to the left
            // from asking for a huge image: one at -5000 gets 2048.
            return int(std::clamp<long long>(0LL + extent - at, 0, 2LL * extent));
        };
        int width = reach(size.width(), px);
        int height = reach(size.height(), py);
        const std::optional<QSize> drawn = kind.ScreenExtent(model);
        if (drawn) {
            width = std::min(width, drawn->width());
            height = std::min(height, drawn->height());
        }
        // The image is kept while its size holds; after a resize the memo no longer matches its
        // pixels.
        if (image.image.Width() != width || image.image.Height() != height) {
            image.image.Resize(width, height);
            image.memo.Forget();
        }
        if (image.image.empty())
            continue;
        kind.RenderOnScreen(image, model);

        // The part starts at left and top as ScreenReach leaves them, held within the screen.
        long long left = px, top = py;
        kind.ScreenReach(image, model, left, top);
        const QPoint origin(int(std::clamp<long long>(left, 0, size.width())),
                            int(std::clamp<long long>(top, 0, size.height())));
        // Without a known extent the part runs to the screen's far edges. The lower limit at the
        // origin keeps its size from going negative.
        const QPoint end =
            !drawn
                ? QPoint(size.width(), size.height())
                : QPoint(int(std::clamp<long long>(0LL + px + width, origin.x(), size.width())),
                         int(std::clamp<long long>(0LL + py + height, origin.y(), size.height())));
        const QSize partSize(end.x() - origin.x(), end.y() - origin.y());
        if (partSize.isEmpty())
            continue;
        // A view into the screen's own pixels, not a copy, so it uses the screen's line length and
        // shows the layers drawn so far. It must be read before the part is copied back, since
        // that overwrites it.
        const QImage below(screen.constScanLine(origin.y()) + 3 * origin.x(), partSize.width(),
                           partSize.height(), screen.bytesPerLine(), QImage::Format_BGR888);
        if (part.size() != partSize)
            part = QImage(partSize, QImage::Format_BGR888);
        // The object's corner is given relative to the part: an object at -30 in a part that
        // starts at 0 gets -30.
        kind.ComposeOnScreen(part, image, model,
                             QPoint(clamp32(0LL + px - origin.x()), clamp32(0LL + py - origin.y())),
                             options.includeHidden, options.background, below);
        const bool edited = options.edited && *options.edited == layer.object;
        // Measured while below still shows the screen without this object, then moved from the
        // part's coordinates to the screen's.
        if (edited)
            bounds = ChangedBounds(below, part).translated(origin);
        else if (options.edited && options.dimOthers)
            HalfOver(part, below);
        const std::size_t bytes = 3 * std::size_t(partSize.width());
        for (int y = 0; y < partSize.height(); ++y)
            std::memcpy(screen.scanLine(origin.y() + y) + 3 * origin.x(), part.constScanLine(y),
                        bytes);
    }
    // Drawn after all the layers so that none covers it; when the edited object drew nothing, the
    // bounds are empty and no frame appears.
    if (options.edited)
        Frame(screen, bounds, options.highlight);
    if (editedBounds)
        *editedBounds = bounds;
    return screen;
}

} // namespace velkora
