// One frame of a drag in the Panel preview (RenderObjectImage + ComposePreview
// after the dragged element moved by a pixel) beside what other compositors
// take for the same whole frame: clear the object image, copy the panel bitmap
// into it, blend each element over it, then blend the object image onto the
// 24-bit preview bitmap filled with the button face, all in our byte order
// (object image bytes red, green, blue, alpha; bitmap bytes blue, green, red).
// pixman is the yardstick; its frame must give our pixels within 2/255, or
// the program stops before measuring that case. QPainter draws the frame twice:
// as it chooses, and on one thread. memcpy of the bitmap's bytes is the floor.
// Each case is a median of five runs; run it pinned to one core
// (taskset -c N) in a Release build.
#include "preview/panelRenderer.h"
#include "preview/softwarePreview.h"

#include "benchPictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

const QRgb kFace = qRgb(240, 240, 240);

struct Case {
    int width;
    int height;
    int elements;
    bool overlay;

    std::string Size() const { return std::to_string(width) + "x" + std::to_string(height); }
    std::string Name() const
    {
        return std::string(overlay ? "overlay_on/" : "overlay_off/") + Size() + "/" +
               std::to_string(elements);
    }
};

TFont DigitFont()
{
    TFont font;
    font.size = 16;
    font.height = 24;
    font.pixels = bench::GradientPicture(32 * 16, 4 * 24, 5);
    return font;
}

// The editor's model and preview as a Panel editor holds them: a panel bitmap
// as large as the preview and the elements spread over it on a grid, cycling
// through buttons, sliders, bars, windows and digits.
struct Scene {
    Case c;
    EditorModel model;
    SoftwarePreview preview;
    std::size_t moved = 0;

    explicit Scene(const Case &c_) : c(c_)
    {
        model.Kind = ObjectKind::Panel;
        model.PanelBitmap = bench::GradientPicture(c.width, c.height, 0);
        preview.SizeForPanel({c.width, c.height}, kFace);
        TPanelProperties &panel = model.PanelProperties;
        panel.pos_x = ScriptNumber(0);
        panel.pos_y = ScriptNumber(0);
        panel.Set(pfVisible, true);
        panel.Set(pfOverlay, c.overlay);
        // Overlay on blends by each pixel's alpha at full weight; off with one
        // alpha for all pixels, here 50 percent.
        panel.Set(pfTransparent, !c.overlay);
        panel.Set(pfD3d, true);
        panel.alpha = ScriptNumber(50);
        const TRawBitmap button = bench::GradientPicture(160, 48, 1);
        const TRawBitmap knob = bench::GradientPicture(24, 24, 2);
        const TRawBitmap bar = bench::GradientPicture(300, 30, 3);
        const TRawBitmap window = bench::GradientPicture(400, 300, 4);
        const TFont font = DigitFont();
        const int columns =
            std::max(1, int(std::ceil(std::sqrt(double(c.elements) * c.width / c.height))));
        const int rows = (c.elements + columns - 1) / columns;
        for (int i = 0; i < c.elements; ++i) {
            TPanelSubElement e;
            e.x = 10 + (i % columns) * (c.width / columns);
            e.y = 10 + (i / columns) * (c.height / rows);
            switch (i % 5) {
            case 0:
                e.elementType = etButton;
                e.bmapon.pixels = e.bmapoff.pixels = button;
                break;
            case 1:
                e.elementType = etSlider;
                e.vertical = std::uint8_t(i % 2);
                e.bmap.pixels = knob;
                e.setLen(200);
                break;
            case 2:
                e.elementType = etBar;
                e.vertical = std::uint8_t(i % 2);
                e.bmap.pixels = bar;
                e.var = "energy";
                e.setLen(250);
                break;
            case 3:
                e.elementType = etWindow;
                e.bmap.pixels = window;
                e.setDx(240);
                e.setDy(180);
                break;
            default:
                e.elementType = etDigits;
                e.font = font;
                e.setFixedLen(6000);
                break;
            }
            model.Elements.push_back(std::move(e));
        }
        // The largest kind of element, from the middle of the list, is dragged.
        moved = std::size_t(c.elements / 2);
        while (moved % 5 != 3)
            ++moved;
        moved = std::min(moved, model.Elements.size() - 1);
        Frame();
    }

    // A drag frame: the dragged element moves by a pixel, then both steps.
    void Frame()
    {
        model.Elements[moved].x ^= 1;
        preview.RenderPanel(model);
        preview.ComposePanel(model, "true", kFace, qRgb(0, 0, 0));
    }
    const QImage &Bitmap() const { return preview.PreviewBitmap; }
};

// A picture piece as a block of pixels at its place in the object image.
struct Block {
    const std::uint32_t *pixels;
    int stride; // in pixels
    int x, y, width, height;
};

std::vector<Block> BlocksOf(const Scene &scene, std::size_t element)
{
    std::vector<ElementPiece> pieces;
    AppendElementPieces(scene.model.Elements[element], scene.c.width, pieces);
    std::vector<Block> blocks;
    for (const ElementPiece &p : pieces) {
        const RawView &v = p.picture;
        if (v.right > v.left && v.bottom > v.top)
            blocks.push_back({v.pixels, int(v.stride), p.x + v.left, p.y + v.top, v.right - v.left,
                              v.bottom - v.top});
    }
    return blocks;
}

// The frame of a Scene drawn by pixman, for the same two element places the
// drag alternates between.
class PixmanFrame
{
  public:
    explicit PixmanFrame(Scene &scene)
        : c_(scene.c), object_(std::size_t(c_.width) * c_.height),
          bitmap_(c_.width, c_.height, QImage::Format_BGR888)
    {
        objectImage_ = pixman_image_create_bits(PIXMAN_a8b8g8r8, c_.width, c_.height,
                                                object_.data(), c_.width * 4);
        // Overlay off blends by one alpha and ignores the pixels' own.
        objectOpaque_ = pixman_image_create_bits(PIXMAN_x8b8g8r8, c_.width, c_.height,
                                                 object_.data(), c_.width * 4);
        target_ = pixman_image_create_bits(PIXMAN_r8g8b8, c_.width, c_.height,
                                           reinterpret_cast<std::uint32_t *>(bitmap_.bits()),
                                           int(bitmap_.bytesPerLine()));
        const TRawBitmap &panel = scene.model.PanelBitmap;
        panel_ = Image(panel.Data(), panel.Width(), panel.Width(), panel.Height());
        const int alpha = PanelBlendAlpha(scene.model.PanelProperties);
        const pixman_color_t weight{0, 0, 0, std::uint16_t(alpha * 257)};
        mask_ = pixman_image_create_solid_fill(&weight);
        // Both places of the dragged element, in the order the drag visits them.
        for (int place = 0; place < 2; ++place) {
            scene.model.Elements[scene.moved].x ^= 1;
            std::vector<Piece> &pieces = places_[place];
            for (std::size_t i = 0; i < scene.model.Elements.size(); ++i)
                for (const Block &b : BlocksOf(scene, i))
                    pieces.push_back({Image(b.pixels, b.stride, b.width, b.height), b});
        }
    }
    ~PixmanFrame()
    {
        for (auto &pieces : places_)
            for (Piece &p : pieces)
                pixman_image_unref(p.image);
        for (pixman_image_t *i : {objectImage_, objectOpaque_, target_, panel_, mask_})
            pixman_image_unref(i);
    }

    void Frame()
    {
        place_ ^= 1;
        const pixman_color_t face{std::uint16_t(qRed(kFace) * 257),
                                  std::uint16_t(qGreen(kFace) * 257),
                                  std::uint16_t(qBlue(kFace) * 257), 0xffff};
        const pixman_box32_t all{0, 0, c_.width, c_.height};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target_, &face, 1, &all);
        const pixman_color_t clear{0, 0, 0, 0};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, objectImage_, &clear, 1, &all);
        pixman_image_composite32(PIXMAN_OP_SRC, panel_, nullptr, objectImage_, 0, 0, 0, 0, 0, 0,
                                 c_.width, c_.height);
        for (const Piece &p : places_[place_])
            pixman_image_composite32(PIXMAN_OP_OVER, p.image, nullptr, objectImage_, 0, 0, 0, 0,
                                     p.block.x, p.block.y, p.block.width, p.block.height);
        if (c_.overlay)
            pixman_image_composite32(PIXMAN_OP_OVER, objectImage_, nullptr, target_, 0, 0, 0, 0, 0,
                                     0, c_.width, c_.height);
        else
            pixman_image_composite32(PIXMAN_OP_OVER, objectOpaque_, mask_, target_, 0, 0, 0, 0, 0,
                                     0, c_.width, c_.height);
    }
    const QImage &Bitmap() const { return bitmap_; }

  private:
    struct Piece {
        pixman_image_t *image;
        Block block;
    };
    static pixman_image_t *Image(const std::uint32_t *pixels, int stride, int w, int h)
    {
        return pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, const_cast<std::uint32_t *>(pixels),
                                        stride * 4);
    }
    Case c_;
    std::vector<std::uint32_t> object_;
    QImage bitmap_;
    pixman_image_t *objectImage_, *objectOpaque_, *target_, *panel_, *mask_;
    std::vector<Piece> places_[2];
    int place_ = 1;
};

// The same frame drawn by QPainter, on premultiplied pictures in our byte order.
class PainterFrame
{
  public:
    explicit PainterFrame(Scene &scene)
        : c_(scene.c), object_(c_.width, c_.height, QImage::Format_RGBA8888_Premultiplied),
          bitmap_(c_.width, c_.height, QImage::Format_BGR888),
          opacity_(PanelBlendAlpha(scene.model.PanelProperties) / 255.0)
    {
        const TRawBitmap &panel = scene.model.PanelBitmap;
        panel_ = Image(panel.Data(), panel.Width(), panel.Width(), panel.Height());
        for (int place = 0; place < 2; ++place) {
            scene.model.Elements[scene.moved].x ^= 1;
            for (std::size_t i = 0; i < scene.model.Elements.size(); ++i)
                for (const Block &b : BlocksOf(scene, i))
                    places_[place].push_back({Image(b.pixels, b.stride, b.width, b.height), b});
        }
    }

    void Frame()
    {
        place_ ^= 1;
        bitmap_.fill(QColor(kFace));
        object_.fill(Qt::transparent);
        {
            QPainter p(&object_);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, panel_);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            for (const Piece &piece : places_[place_])
                p.drawImage(piece.block.x, piece.block.y, piece.image);
        }
        QPainter p(&bitmap_);
        if (c_.overlay) {
            p.drawImage(0, 0, object_);
        } else {
            // Source with an opacity weighs every pixel alike, whatever its
            // own alpha, as overlay off does.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setOpacity(opacity_);
            p.drawImage(0, 0, object_);
        }
    }
    const QImage &Bitmap() const { return bitmap_; }

  private:
    struct Piece {
        QImage image;
        Block block;
    };
    static QImage Image(const std::uint32_t *pixels, int stride, int w, int h)
    {
        return QImage(reinterpret_cast<const uchar *>(pixels), w, h, qsizetype(stride) * 4,
                      QImage::Format_RGBA8888_Premultiplied);
    }
    Case c_;
    QImage object_;
    QImage bitmap_;
    double opacity_;
    QImage panel_;
    std::vector<Piece> places_[2];
    int place_ = 1;
};

// The largest difference of one byte between two bitmaps of the same size.
int LargestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    const int bytes = 3 * a.width();
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y);
        const uchar *q = b.constScanLine(y);
        for (int i = 0; i < bytes; ++i)
            worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    }
    return worst;
}

// The yardsticks draw what our frame draws, or nothing more is measured.
// Each case is checked before the first of its measurements.
void CheckSamePixels(const Case &c)
{
    static std::set<std::string> checked;
    if (!checked.insert(c.Name()).second)
        return;
    Scene scene(c);
    PixmanFrame pixman(scene);
    PainterFrame painter(scene);
    for (int frame = 0; frame < 3; ++frame) {
        scene.Frame();
        pixman.Frame();
        painter.Frame();
        const int toPixman = LargestDifference(scene.Bitmap(), pixman.Bitmap());
        const int toPainter = LargestDifference(scene.Bitmap(), painter.Bitmap());
        if (toPixman > 2 || toPainter > 2) {
            std::fprintf(stderr,
                         "preview_bench: %s frame %d differs from pixman's by %d/255 and from "
                         "QPainter's by %d/255 (at most 2 allowed); not measuring\n",
                         c.Name().c_str(), frame, toPixman, toPainter);
            std::exit(1);
        }
    }
}

void DragFrame(benchmark::State &state, Case c)
{
    CheckSamePixels(c);
    Scene scene(c);
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.Bitmap().constBits());
    }
}

void Pixman(benchmark::State &state, Case c)
{
    CheckSamePixels(c);
    Scene scene(c);
    PixmanFrame pixman(scene);
    for (auto _ : state) {
        pixman.Frame();
        benchmark::DoNotOptimize(pixman.Bitmap().constBits());
    }
}

// Qt 6.4's raster engine and image conversions split large images over the
// global thread pool, unless the caller is itself one of the pool's threads
// (so that a pool never waits on itself). Drawing from a task of that pool
// keeps every pixel on one thread; the cores column shows whether it does.
void Painter(benchmark::State &state, Case c, bool oneThread)
{
    CheckSamePixels(c);
    Scene scene(c);
    PainterFrame painter(scene);
    const auto loop = [&] {
        for (auto _ : state) {
            painter.Frame();
            benchmark::DoNotOptimize(painter.Bitmap().constBits());
        }
    };
    if (!oneThread) {
        loop();
        return;
    }
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        loop();
        done.release();
    });
    done.acquire();
}

void Memcpy(benchmark::State &state, int width, int height)
{
    QImage from(width, height, QImage::Format_BGR888);
    from.fill(Qt::gray);
    QImage to(width, height, QImage::Format_BGR888);
    const std::size_t bytes = std::size_t(from.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), bytes);
        benchmark::DoNotOptimize(to.constBits());
    }
}

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = [] {
        std::vector<Case> all;
        for (bool overlay : {true, false})
            for (QSize size : {QSize(640, 480), QSize(1600, 1200), QSize(3840, 2160)})
                for (int n : {5, 20, 200})
                    all.push_back({size.width(), size.height(), n, overlay});
        return all;
    }();
    return cases;
}

// Prints the usual table, then each case's medians and ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const std::string name = run.run_name.function_name;
                real_[name] = run.GetAdjustedRealTime();
                cpu_[name] = run.GetAdjustedCPUTime();
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nMedians in ms; QPainter on one thread and as Qt spreads it, with the "
                    "cores it kept busy.\nTarget with overlay on: frame at most 0.5 of pixman "
                    "in every case, 3840x2160 with 20 elements within 8 ms.\n\n");
        std::printf("%-28s %8s %8s %8s %6s %8s %6s %8s %13s %13s\n", "case", "frame", "pixman",
                    "QP 1 thr", "cores", "QPainter", "cores", "memcpy", "frame/pixman",
                    "frame/memcpy");
        bool met = true;
        for (const Case &c : Cases()) {
            const double frame = Real("DragFrame/" + c.Name());
            const double pixman = Real("Pixman/" + c.Name());
            const double one = Real("QPainterOneThread/" + c.Name());
            const double spread = Real("QPainter/" + c.Name());
            const double copy = Real("Memcpy/" + c.Size());
            if (frame <= 0 || pixman <= 0 || copy <= 0)
                continue;
            std::printf("%-28s %8.3f %8.3f %8.3f %6.2f %8.3f %6.2f %8.3f %13.3f %13.3f\n",
                        c.Name().c_str(), frame, pixman, one,
                        Cores("QPainterOneThread/" + c.Name()), spread,
                        Cores("QPainter/" + c.Name()), copy, frame / pixman, frame / copy);
            if (c.overlay &&
                (frame > 0.5 * pixman || (c.width == 3840 && c.elements == 20 && frame > 8.0)))
                met = false;
        }
        std::printf("\nOverlay-on target %s\n", met ? "met" : "NOT met");
    }

  private:
    double Real(const std::string &name) const
    {
        const auto it = real_.find(name);
        return it == real_.end() ? 0.0 : it->second;
    }
    double Cores(const std::string &name) const
    {
        const auto r = real_.find(name);
        const auto c = cpu_.find(name);
        return r == real_.end() || c == cpu_.end() || r->second <= 0 ? 0.0 : c->second / r->second;
    }
    std::map<std::string, double> real_, cpu_;
};

benchmark::internal::Benchmark *Measured(benchmark::internal::Benchmark *b)
{
    return b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (QSize size : {QSize(640, 480), QSize(1600, 1200), QSize(3840, 2160)}) {
        const std::string name =
            "Memcpy/" + std::to_string(size.width()) + "x" + std::to_string(size.height());
        Measured(benchmark::RegisterBenchmark(name.c_str(), Memcpy, size.width(), size.height()));
    }
    for (const Case &c : Cases()) {
        Measured(benchmark::RegisterBenchmark(("DragFrame/" + c.Name()).c_str(), DragFrame, c));
        Measured(benchmark::RegisterBenchmark(("Pixman/" + c.Name()).c_str(), Pixman, c));
        Measured(benchmark::RegisterBenchmark(("QPainterOneThread/" + c.Name()).c_str(), Painter, c,
                                              true));
        Measured(benchmark::RegisterBenchmark(("QPainter/" + c.Name()).c_str(), Painter, c, false));
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
