// What --render-all spends on each panel and text of the demo once the
// scripts are read: the render through the editor controller alone, the
// gallery's PNG writer, and the same pictures written by a plain
// QImage::save (zlib's default level) beside it. The per-object line to read
// is RenderAndWrite. Then whole `gst-builder --render-all` runs with 1, 2, 4
// and 8 jobs, in rounds: objects per second, and each job count's speed-up
// over one job against the number of jobs, on the field game of the tests
// and on a game of the size complete games have, the field game with each
// panel and text defined 20 times more. Run it under a display with QT_QPA_PLATFORM=xcb so
// the views are drawn too.
#include "headless.h"
#include "host.h"
#include "objectrender.h"
#include "picturefile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    state.counters["ms_per_object"] =
        benchmark::Counter(double(state.iterations() * d.objects.size()),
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
    state.counters["ms_per_object"] =
        benchmark::Counter(double(state.iterations() * d.objects.size()),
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

// The field game copied, with every PANEL and TEXT defined `copies` times
// more under new names, in one more script: the same pictures, many objects.
QString LargeGame(QTemporaryDir &folder, int copies)
{
    const QString from = QStringLiteral(VELKORA_FIELDGAME_DIR);
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    QByteArray extra;
    static const QRegularExpression head(QStringLiteral("^(PANEL|TEXT)\\s+(\\w+)"),
                                         QRegularExpression::MultilineOption);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(from).relativeFilePath(path);
        QDir(folder.path()).mkpath(QFileInfo(relative).path());
        QFile::copy(path, folder.filePath(relative));
        if (!path.endsWith(QLatin1String(".wdl")) || relative.contains(u'/'))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromLatin1(file.readAll());
        for (auto m = head.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            const qsizetype end = text.indexOf(QLatin1String("\n}"), found.capturedEnd());
            if (end < 0)
                continue;
            const QString body = text.mid(found.capturedEnd(), end + 2 - found.capturedEnd());
            for (int k = 1; k <= copies; ++k)
                extra += (found.captured(1) + u' ' + found.captured(2) + QStringLiteral("_c") +
                          QString::number(k) + body + QStringLiteral(";\n"))
                             .toLatin1();
        }
    }
    QFile more(folder.filePath(QStringLiteral("copies.wdl")));
    more.open(QIODevice::WriteOnly);
    more.write(extra);
    more.close();
    QFile main(folder.filePath(QStringLiteral("main.wdl")));
    main.open(QIODevice::Append);
    main.write("include <copies.wdl>;\n");
    return folder.path();
}

// Each job count's runs: objects per second, and the processor time the
// gallery's processes took for each object, whatever the machine's other
// programs left them of the cores.
struct JobRuns {
    std::vector<double> rates, cpuMsPerObject;
};
struct GameRates {
    std::map<int, JobRuns> small, large;
};

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

GameRates &ObjectsPerSecond()
{
    static GameRates rates;
    return rates;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kJobCounts[] = {1, 2, 4, 8};

// A round is one whole gallery with each job count, one after the other, so
// that what other programs on the machine take slows all job counts alike
// instead of the one that happens to run then; each count's figure is the
// median of its rounds.
void GalleryRounds(benchmark::State &state, bool large)
{
    static QTemporaryDir largeFolder;
    static const QString largeGame = LargeGame(largeFolder, 20);
    const QString game = large ? largeGame : QStringLiteral(VELKORA_FIELDGAME_DIR);
    std::map<int, JobRuns> &runs = large ? ObjectsPerSecond().large : ObjectsPerSecond().small;
    QTemporaryDir out;
    int objects = 0;
    for (auto _ : state) {
        for (const int jobs : kJobCounts) {
            QProcess p;
            p.setProcessChannelMode(QProcess::SeparateChannels);
            const double cpuBefore = ChildrenCpuSeconds();
            QElapsedTimer clock;
            clock.start();
            p.start(QStringLiteral(GST_BUILDER_PATH),
                    {QStringLiteral("--render-all"), out.path(), QStringLiteral("-j"),
                     QString::number(jobs), QStringLiteral("--project"), game,
                     game + QStringLiteral("/main.wdl")});
            p.waitForFinished(-1);
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            objects = int(QString::fromUtf8(p.readAllStandardError()).count(QStringLiteral("] ")));
            if (p.exitStatus() != QProcess::NormalExit || objects == 0)
                state.SkipWithError("gst-builder did not draw the gallery");
            runs[jobs].rates.push_back(double(objects) / seconds);
            runs[jobs].cpuMsPerObject.push_back((ChildrenCpuSeconds() - cpuBefore) * 1e3 /
                                                std::max(objects, 1));
        }
    }
    state.counters["objects"] = objects;
    for (const int jobs : kJobCounts)
        state.counters["j" + std::to_string(jobs) + "_objects_per_s"] = Median(runs[jobs].rates);
}

void FieldGameRounds(benchmark::State &state)
{
    GalleryRounds(state, false);
}
void LargeGameRounds(benchmark::State &state)
{
    GalleryRounds(state, true);
}

void PrintRates(const char *game, const std::map<int, JobRuns> &runs)
{
    std::map<int, double> rates;
    for (const auto &[jobs, list] : runs)
        rates[jobs] = Median(list.rates);
    if (!rates.count(1) || rates.at(1) <= 0)
        return;
    std::printf("\n%s, %d processor cores, median of %zu rounds\n"
                "jobs  objects/s  speed-up  speed-up / jobs  CPU ms / object\n",
                game, QThread::idealThreadCount(), runs.at(1).rates.size());
    for (const auto &[jobs, rate] : rates)
        std::printf("%4d  %9.1f  %8.2f  %15.2f  %15.2f\n", jobs, rate, rate / rates.at(1),
                    rate / rates.at(1) / jobs, Median(runs.at(jobs).cpuMsPerObject));
}

BENCHMARK(RenderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GalleryWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QImageSaveDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldGameRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(LargeGameRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(25.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRates("Field game", ObjectsPerSecond().small);
    PrintRates("Field game with 20 copies of each panel and text", ObjectsPerSecond().large);
    return 0;
}
