// One frame of a drag in the Panel preview (RenderObjectImage + ComposePreview)
// at 1600 × 1200 with a full-size panel bitmap and 20 elements, with overlay
// on and off, beside what other compositors take for the blend alone on the
// same pixels: pixman's OVER of the object image onto the 24-bit bitmap
// (a constant mask standing for overlay off's one alpha), QPainter::drawImage
// with that opacity onto a Format_BGR888 image, and a memcpy of the bitmap's
// bytes. The ratios the drag must meet are printed at the end.
#include "preview/softwarePreview.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
const QRgb kFace = qRgb(240, 240, 240);

std::uint32_t Rgba(int r, int g, int b, int a)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
           std::uint32_t(a) << 24;
}

// A picture with gradients and, as decoded pictures have, black see-through
// parts (alpha 0) beside opaque ones.
TRawBitmap Picture(int w, int h, int seed)
{
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = ((x / 37 + y / 23 + seed) % 7) == 0;
            pixels[std::size_t(y) * w + x] =
                hole ? 0u : Rgba((x + seed) & 255, (y * 3) & 255, (x ^ y) & 255, 255);
        }
    return TRawBitmap(w, h, std::move(pixels));
}

TFont DigitFont()
{
    TFont font;
    font.size = 16;
    font.height = 24;
    font.pixels = Picture(32 * 16, 4 * 24, 5);
    return font;
}

// The editor's model and preview as a Panel editor holds them.
struct Scene {
    EditorModel model;
    TPanelProperties &panel = model.PanelProperties;
    std::vector<TPanelSubElement> &elements = model.Elements;
    SoftwarePreview preview;
    RawCanvas &objectImage = preview.ObjectImage;
    QImage &previewBitmap = preview.PreviewBitmap;

    explicit Scene(bool overlay)
    {
        model.Kind = ObjectKind::Panel;
        model.PanelBitmap = Picture(kWidth, kHeight, 0);
        preview.SizeForPanel({kWidth, kHeight}, kFace);
        panel.pos_x = ScriptNumber(0);
        panel.pos_y = ScriptNumber(0);
        panel.Set(pfVisible, true);
        panel.Set(pfOverlay, overlay);
        // Overlay on blends by each pixel's alpha at full weight; off with one
        // alpha for all pixels, here 50 percent.
        panel.Set(pfTransparent, !overlay);
        panel.Set(pfD3d, true);
        panel.alpha = ScriptNumber(50);
        const TRawBitmap button = Picture(160, 48, 1);
        const TRawBitmap knob = Picture(24, 24, 2);
        const TRawBitmap bar = Picture(300, 30, 3);
        const TRawBitmap window = Picture(400, 300, 4);
        const TFont font = DigitFont();
        for (int i = 0; i < 20; ++i) {
            TPanelSubElement e;
            e.x = 60 + (i % 5) * 300;
            e.y = 40 + (i / 5) * 280;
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
                e.setFixedLen(61000);
                break;
            }
            elements.push_back(std::move(e));
        }
    }

    // A drag frame: the dragged element moves by a pixel, then both steps.
    void Frame()
    {
        elements[7].x ^= 1;
        preview.RenderPanel(model);
        preview.ComposePanel(model, "true", kFace, qRgb(0, 0, 0));
    }
};

void SetRate(benchmark::State &state)
{
    state.counters["Mpix/s"] = benchmark::Counter(
        double(state.iterations()) * kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
}

void DragFrame(benchmark::State &state, bool overlay)
{
    Scene scene(overlay);
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.previewBitmap.constBits());
    }
    SetRate(state);
}

void Pixman(benchmark::State &state, bool overlay)
{
    Scene scene(overlay);
    scene.Frame();
    QImage &dst = scene.previewBitmap;
    // The object image's pixels, read as a8r8g8b8 (red and blue trade places,
    // which costs nothing).
    pixman_image_t *src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                 const_cast<std::uint32_t *>(scene.objectImage.Row(0)), kWidth * 4);
    pixman_image_t *target = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight,
                                                      reinterpret_cast<std::uint32_t *>(dst.bits()),
                                                      int(dst.bytesPerLine()));
    const pixman_color_t half{0, 0, 0, 0x7f7f};
    pixman_image_t *mask = overlay ? nullptr : pixman_image_create_solid_fill(&half);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::DoNotOptimize(dst.constBits());
    }
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(target);
    pixman_image_unref(src);
    SetRate(state);
}

void Painter(benchmark::State &state, bool overlay)
{
    Scene scene(overlay);
    scene.Frame();
    const QImage src(reinterpret_cast<const uchar *>(scene.objectImage.Row(0)), kWidth, kHeight,
                     kWidth * 4, QImage::Format_ARGB32);
    for (auto _ : state) {
        QPainter painter(&scene.previewBitmap);
        painter.setOpacity(overlay ? 1.0 : 127.0 / 255.0);
        painter.drawImage(0, 0, src);
        painter.end();
        benchmark::DoNotOptimize(scene.previewBitmap.constBits());
    }
    SetRate(state);
}

void Memcpy(benchmark::State &state)
{
    QImage from(kWidth, kHeight, QImage::Format_BGR888);
    from.fill(Qt::gray);
    QImage to(kWidth, kHeight, QImage::Format_BGR888);
    const std::size_t bytes = std::size_t(from.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), bytes);
        benchmark::DoNotOptimize(to.constBits());
    }
    SetRate(state);
}

// Prints the usual table, then the drag's ratios to its yardsticks.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nOne drag frame against its yardsticks (target: at most 0.5 of pixman, "
                    "at most 10 of memcpy)\n");
        for (const char *mode : {"overlay_on", "overlay_off"}) {
            const double frame = Time(std::string("DragFrame/") + mode);
            const double pixman = Time(std::string("Pixman/") + mode);
            const double painter = Time(std::string("QPainter/") + mode);
            const double copy = Time("Memcpy");
            if (frame <= 0 || pixman <= 0 || copy <= 0)
                continue;
            std::printf("  %-11s frame/pixman %.2f   frame/QPainter %.2f   frame/memcpy %.2f\n",
                        mode, frame / pixman, painter > 0 ? frame / painter : 0.0, frame / copy);
        }
    }

  private:
    double Time(const std::string &name) const
    {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (bool overlay : {true, false}) {
        const std::string mode = overlay ? "overlay_on" : "overlay_off";
        benchmark::RegisterBenchmark(("DragFrame/" + mode).c_str(), DragFrame, overlay)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Pixman/" + mode).c_str(), Pixman, overlay)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("QPainter/" + mode).c_str(), Painter, overlay)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Memcpy", Memcpy)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
