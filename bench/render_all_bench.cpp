// What --render-all spends on each panel and text of the demo once the
// scripts are read: the render through the editor controller alone, the
// gallery's PNG writer, and the same pictures written by a plain
// QImage::save (zlib's default level) beside it. The per-object line to read
// is RenderAndWrite.
#include "headless.h"
#include "host.h"
#include "objectrender.h"
#include "picturefile.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace velkora::host;

struct Demo {
    Host host;
    std::unique_ptr<ObjectRenderer> renderer;
    QList<Element> objects; // panels and texts
    QList<QImage> pictures;
    QTemporaryDir out;

    Demo()
    {
        host.makeCurrent();
        host.workspace().setProjectFolder(QStringLiteral(VELKORA_DEMO_DIR));
        QString error;
        host.workspace().openScript(QStringLiteral(VELKORA_DEMO_DIR "/main.wdl"), &error);
        renderer = std::make_unique<ObjectRenderer>(host);
        for (const Element &e : ObjectsInScriptOrder(host.workspace())) {
            if (e.kind.compare(QLatin1String("view"), Qt::CaseInsensitive) == 0)
                continue;
            objects << e;
            pictures << renderer->render(e.kind.toLower(), e.name).image;
        }
    }
};

Demo &TheDemo()
{
    static Demo demo;
    return demo;
}

void RenderOnly(benchmark::State &state)
{
    Demo &d = TheDemo();
    for (auto _ : state)
        for (const Element &e : d.objects)
            benchmark::DoNotOptimize(d.renderer->render(e.kind.toLower(), e.name));
    state.counters["ms_per_object"] = benchmark::Counter(
        double(state.iterations() * d.objects.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RenderAndWrite(benchmark::State &state)
{
    Demo &d = TheDemo();
    int n = 0;
    for (auto _ : state)
        for (const Element &e : d.objects)
            if (!WritePicture(d.renderer->render(e.kind.toLower(), e.name).image,
                              d.out.filePath(QStringLiteral("p%1.png").arg(n++ % 8))))
                state.SkipWithError("cannot write the picture");
    state.counters["ms_per_object"] = benchmark::Counter(
        double(state.iterations() * d.objects.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void GalleryWriter(benchmark::State &state)
{
    Demo &d = TheDemo();
    qint64 bytes = 0;
    for (auto _ : state)
        for (const QImage &p : d.pictures)
            bytes += PictureBytes(p).size();
    state.counters["bytes_per_picture"] =
        double(bytes) / double(state.iterations() * d.pictures.size());
}

void QImageSaveDefault(benchmark::State &state)
{
    Demo &d = TheDemo();
    qint64 bytes = 0;
    for (auto _ : state)
        for (const QImage &p : d.pictures) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            p.save(&buffer, "PNG");
            bytes += data.size();
        }
    state.counters["bytes_per_picture"] =
        double(bytes) / double(state.iterations() * d.pictures.size());
}

BENCHMARK(RenderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(GalleryWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(QImageSaveDefault)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
