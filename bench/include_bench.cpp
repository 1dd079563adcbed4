// A project folder of 50,000 files and a script whose 20 includes are found
// nowhere, as `--list` and every save index it: the first search of the
// folder, and the searches after it while the folder stays as it is.
#include <workspace.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{

using namespace velkora::host;

constexpr int kFiles = 50000;
constexpr int kMissing = 20;

struct BigFolder {
    BigFolder()
    {
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray name = QFile::encodeName(
                QDir(dir.path()).filePath(QStringLiteral("picture_%1.pcx").arg(i)));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        QByteArray script;
        for (int i = 0; i < kMissing; ++i)
            script += "include <missing_" + QByteArray::number(i) + ".wdl>;\n";
        main = QDir(dir.path()).filePath(QStringLiteral("main.wdl"));
        QFile file(main);
        if (file.open(QIODevice::WriteOnly))
            file.write(script);
        // A folder's listing is kept once its time stamp is old enough to trust.
        QThread::msleep(200);
    }
    QTemporaryDir dir;
    QString main;
};

BigFolder &Folder()
{
    static BigFolder folder;
    return folder;
}

void BM_MissingIncludesFirstIndex(benchmark::State &state)
{
    BigFolder &folder = Folder();
    for (auto _ : state) {
        Workspace ws;
        QString error;
        ws.openScript(folder.main, &error);
        benchmark::DoNotOptimize(ws.diagnostics().size());
    }
}
BENCHMARK(BM_MissingIncludesFirstIndex)->Unit(benchmark::kMillisecond);

void BM_MissingIncludesIndexAgain(benchmark::State &state)
{
    BigFolder &folder = Folder();
    Workspace ws;
    QString error;
    ws.openScript(folder.main, &error);
    ws.diagnostics();
    for (auto _ : state) {
        ws.invalidate();
        benchmark::DoNotOptimize(ws.diagnostics().size());
    }
}
BENCHMARK(BM_MissingIncludesIndexAgain)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
