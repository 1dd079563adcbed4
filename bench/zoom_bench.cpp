// One frame of a drag in the Panel preview zoomed to 300 %: the dragged
// element moves by a pixel, the object image is drawn and composed again
// (only where it changed), and the visible part of the 1600 x 1200 picture
// is scaled into a 1600 x 1200 view by nearest neighbour. Beside it, pixman
// scaling the same visible pixels into the same view (from the preview's
// 24-bit picture, and from a 32-bit copy of it, its fastest case), and a
// memcpy of the view's bytes. pixman's view must equal ours pixel for pixel,
// or nothing is measured. Run it pinned to one core (taskset -c N) in a
// Release build; the ratios are printed at the end (target: the frame at
// most 0.5 of pixman on the preview's picture).
#include "preview/panelRenderer.h"
#include "preview/softwarePreview.h"
#include "preview/zoomedPicture.h"

#include "benchPictures.h"
#include "benchRatios.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace velkora;

namespace
{

constexpr int kElements = 200;
const QSize kPicture(1600, 1200);
const QSize kView(1600, 1200);
constexpr int kPercent = 300;
// The view shows the picture from 400, 300 on: the middle third of it.
const QPoint kOffset(-400 * kPercent / 100, -300 * kPercent / 100);
const QRgb kFace = qRgb(240, 240, 240);

ViewTransform Zoomed()
{
    ViewTransform view;
    view.ZoomAbout(kPercent, QPoint(0, 0));
    view.SetOffset(kOffset);
    return view;
}

// A panel as large as the picture with 200 elements on a grid: buttons,
// sliders, bars and windows in turn. The dragged one lies in the view.
struct Scene {
    EditorModel model;
    SoftwarePreview preview;
    ViewTransform view = Zoomed();
    QImage shown{kView, QImage::Format_RGB32};
    std::size_t moved = 0;

    Scene()
    {
        model.Kind = ObjectKind::Panel;
        model.PanelBitmap = bench::GradientPicture(kPicture.width(), kPicture.height(), 0);
        preview.SizeForPanel(kPicture, kFace);
        TPanelProperties &panel = model.PanelProperties;
        panel.pos_x = ScriptNumber(0);
        panel.pos_y = ScriptNumber(0);
        panel.Set(pfVisible, true);
        panel.Set(pfOverlay, true);
        const TRawBitmap button = bench::GradientPicture(80, 30, 1);
        const TRawBitmap knob = bench::GradientPicture(24, 24, 2);
        const TRawBitmap bar = bench::GradientPicture(150, 20, 3);
        const TRawBitmap window = bench::GradientPicture(120, 90, 4);
        const int columns = 20;
        for (int i = 0; i < kElements; ++i) {
            TPanelSubElement e;
            e.x = 10 + (i % columns) * (kPicture.width() / columns);
            e.y = 10 + (i / columns) * (kPicture.height() / (kElements / columns));
            switch (i % 4) {
            case 0:
                e.elementType = etButton;
                e.bmapon.pixels = e.bmapoff.pixels = button;
                break;
            case 1:
                e.elementType = etSlider;
                e.bmap.pixels = knob;
                e.setLen(70);
                break;
            case 2:
                e.elementType = etBar;
                e.bmap.pixels = bar;
                e.var = "energy";
                e.setLen(75);
                break;
            default:
                e.elementType = etWindow;
                e.bmap.pixels = window;
                e.setDx(60);
                e.setDy(45);
                break;
            }
            model.Elements.push_back(std::move(e));
        }
        // Row 4, column 7: at 570, 490 of the picture, inside the view.
        moved = 4 * columns + 7;
        Frame();
    }

    void Frame()
    {
        model.Elements[moved].x ^= 1;
        preview.RenderPanel(model);
        preview.ComposePanel(model, "true", kFace, qRgb(0, 0, 0));
        ScaleVisible(preview.PreviewBitmap, view, shown);
    }
};

// pixman scaling the picture's visible part into the view.
class PixmanScale
{
  public:
    PixmanScale(const QImage &picture, bool wide)
        : copy_(wide ? picture.convertToFormat(QImage::Format_RGB32) : picture),
          shown_(kView, QImage::Format_RGB32)
    {
        source_ = pixman_image_create_bits(
            wide ? PIXMAN_x8r8g8b8 : PIXMAN_r8g8b8, copy_.width(), copy_.height(),
            reinterpret_cast<std::uint32_t *>(const_cast<uchar *>(copy_.constBits())),
            int(copy_.bytesPerLine()));
        target_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kView.width(), kView.height(),
                                           reinterpret_cast<std::uint32_t *>(shown_.bits()),
                                           int(shown_.bytesPerLine()));
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(100.0 / kPercent),
                                    pixman_double_to_fixed(100.0 / kPercent));
        pixman_image_set_transform(source_, &scale);
        pixman_image_set_filter(source_, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    ~PixmanScale()
    {
        pixman_image_unref(source_);
        pixman_image_unref(target_);
    }
    void Frame()
    {
        pixman_image_composite32(PIXMAN_OP_SRC, source_, nullptr, target_, -kOffset.x(),
                                 -kOffset.y(), 0, 0, 0, 0, kView.width(), kView.height());
    }
    const QImage &Shown() const { return shown_; }

  private:
    QImage copy_;
    QImage shown_;
    pixman_image_t *source_;
    pixman_image_t *target_;
};

void CheckSamePixels()
{
    Scene scene;
    for (bool wide : {false, true}) {
        PixmanScale pixman(scene.preview.PreviewBitmap, wide);
        pixman.Frame();
        for (int y = 0; y < kView.height(); ++y)
            for (int x = 0; x < kView.width(); ++x)
                if ((pixman.Shown().pixel(x, y) | 0xff000000u) !=
                    (scene.shown.pixel(x, y) | 0xff000000u)) {
                    std::fprintf(stderr,
                                 "zoom_bench: pixman's view (%s picture) differs at %d, %d; "
                                 "not measuring\n",
                                 wide ? "32-bit" : "24-bit", x, y);
                    std::exit(1);
                }
    }
}

void DragFrame(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.shown.constBits());
    }
}

void ScaleOnly(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state) {
        ScaleVisible(scene.preview.PreviewBitmap, scene.view, scene.shown);
        benchmark::DoNotOptimize(scene.shown.constBits());
    }
}

void Pixman(benchmark::State &state, bool wide)
{
    Scene scene;
    PixmanScale pixman(scene.preview.PreviewBitmap, wide);
    for (auto _ : state) {
        pixman.Frame();
        benchmark::DoNotOptimize(pixman.Shown().constBits());
    }
}

void Memcpy(benchmark::State &state)
{
    QImage from(kView, QImage::Format_RGB32);
    from.fill(Qt::gray);
    QImage to(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CheckSamePixels();
    for (auto *b : {benchmark::RegisterBenchmark("DragFrame", DragFrame),
                    benchmark::RegisterBenchmark("ScaleOnly", ScaleOnly),
                    benchmark::RegisterBenchmark("Pixman24", Pixman, false),
                    benchmark::RegisterBenchmark("Pixman32", Pixman, true),
                    benchmark::RegisterBenchmark("Memcpy", Memcpy)})
        b->Unit(benchmark::kMillisecond);
    bench::MedianKeeper keeper;
    bench::RunWithMedians(argc, argv, keeper);
    std::printf("\n%d elements, the preview %d x %d at %d %% in a %d x %d view:\n", kElements,
                kPicture.width(), kPicture.height(), kPercent, kView.width(), kView.height());
    keeper.PrintRatio("drag frame / pixman (the preview's 24-bit picture)", "DragFrame",
                      "Pixman24");
    keeper.PrintRatio("drag frame / pixman (a 32-bit copy)", "DragFrame", "Pixman32");
    keeper.PrintRatio("scale alone / pixman (the preview's 24-bit picture)", "ScaleOnly",
                      "Pixman24");
    keeper.PrintRatio("drag frame / memcpy of the view", "DragFrame", "Memcpy");
    const double frame = keeper.Median("DragFrame");
    const double pixman = keeper.Median("Pixman24");
    if (frame > 0 && pixman > 0)
        std::printf("Target (frame at most 0.5 of pixman) %s\n",
                    frame <= 0.5 * pixman ? "met" : "NOT met");
    return 0;
}
