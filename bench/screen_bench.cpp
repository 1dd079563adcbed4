// The game's screen of 30 panels at 1024 × 768, composed on one core as the
// Screen view and --render-screen compose it, beside a memcpy of the
// screen's bytes. Each panel has a 320 × 200 bitmap with see-through holes
// and ten elements; a third are transparent, a fifth show digits (which are
// composed up to the screen's edges). "Compose" is the screen again
// (the object images kept), "ComposeEdited" the same with one object edited
// and the others dimmed, "ComposeAfterEdit" every object drawn anew, as
// after reading. The screens per second and the
// ratios are printed at the end (target: at least 30 screens a second).
#include "editor/gameScreen.h"
#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/pluginState.h"

#include <host.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace velkora;

constexpr int kPanels = 30;
const QSize kScreen(1024, 768);

void SavePicture(const QString &path, int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = ((x / 37 + y / 23 + seed) % 7) == 0;
            image.setPixel(x, y,
                           hole ? qRgb(0, 0, 0)
                                : qRgb((x + seed) & 255, (y * 3) & 255, ((x ^ y) & 255) | 1));
        }
    image.save(path, "BMP");
}

std::string Script()
{
    std::string s = "BMAP back = <back.bmp>;\r\nBMAP knob = <knob.bmp>;\r\n";
    for (int p = 0; p < kPanels; ++p) {
        const int x = (p % 6) * 160 - 40, y = (p / 6) * 150 - 20;
        s += "PANEL p" + std::to_string(p) +
             "\r\n{\r\n\tbmap = back;\r\n\tpos_x = " + std::to_string(x) +
             ";\r\n\tpos_y = " + std::to_string(y) + ";\r\n\tlayer = " + std::to_string(p % 5) +
             ";\r\n";
        for (int e = 0; e < 10; ++e)
            s += "\tbutton = " + std::to_string(e * 30) + ", " + std::to_string(e * 17) +
                 ", knob, knob, knob, NULL, NULL, NULL;\r\n";
        if (p % 5 == 0)
            s += "\tdigits = 10, 180, 3, NULL, 1, level;\r\n";
        s +=
            p % 3 == 0 ? "\tflags = visible, transparent;\r\n}\r\n" : "\tflags = visible;\r\n}\r\n";
    }
    return s;
}

struct Project {
    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
    GameScreen screen;
    std::vector<ScreenObject> objects;

    Project()
    {
        SavePicture(dir.filePath("back.bmp"), 320, 200, 3);
        SavePicture(dir.filePath("knob.bmp"), 40, 24, 5);
        const QString path = dir.filePath("main.wdl");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const std::string text = Script();
        f.write(text.data(), qint64(text.size()));
        f.close();
        host.makeCurrent();
        QString error;
        host.workspace().openScript(path, &error);
        InitGlobInfos("Velkora", host::Host::callback());
        for (int p = 0; p < kPanels; ++p)
            objects.push_back({ObjectKind::Panel, "p" + std::to_string(p)});
        screen.Read(*ChannelIfAny(), objects);
    }
    ~Project() { DoneGlobInfos(); }
};

void SetRate(benchmark::State &state)
{
    state.counters["screens/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Compose(benchmark::State &state, bool edited)
{
    Project project;
    if (project.screen.DrawingOrder(false).size() != std::size_t(kPanels)) {
        state.SkipWithError("the panels were not read");
        return;
    }
    ScreenOptions options;
    options.size = kScreen;
    if (edited)
        options.edited = project.objects[7];
    for (auto _ : state) {
        QImage image = project.screen.Compose(options);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetRate(state);
}

void ComposeAfterEdit(benchmark::State &state)
{
    Project project;
    ScreenOptions options;
    options.size = kScreen;
    std::vector<EditorModel> models;
    for (const ScreenObject &o : project.objects)
        models.push_back(*project.screen.Model(o));
    for (auto _ : state) {
        for (std::size_t k = 0; k < models.size(); ++k)
            project.screen.Update(project.objects[k], models[k], TKivValues());
        QImage image = project.screen.Compose(options);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetRate(state);
}

void Memcpy(benchmark::State &state)
{
    QImage from(kScreen, QImage::Format_BGR888);
    from.fill(Qt::gray);
    QImage to(kScreen, QImage::Format_BGR888);
    const std::size_t bytes = std::size_t(from.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), bytes);
        benchmark::DoNotOptimize(to.constBits());
    }
    SetRate(state);
}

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
        const double copy = Time("Memcpy");
        std::printf("\nThe screen of %d panels at %d x %d (target: at least 30 a second)\n",
                    kPanels, kScreen.width(), kScreen.height());
        for (const char *name : {"Compose", "ComposeEdited", "ComposeAfterEdit"}) {
            const double ms = Time(name);
            if (ms <= 0 || copy <= 0)
                continue;
            std::printf("  %-17s %.1f screens a second   screen/memcpy %.1f\n", name, 1000.0 / ms,
                        ms / copy);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    benchmark::RegisterBenchmark("Compose", Compose, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComposeEdited", Compose, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComposeAfterEdit", ComposeAfterEdit)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Memcpy", Memcpy)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
