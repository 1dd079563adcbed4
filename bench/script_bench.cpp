// A big project: one script of 10,000, 100,000 or 1,000,000 lines with bitmaps,
// functions, variables, texts, views and panels, written compactly (LF line
// ends, short names) so the largest stays under the host's size limit. In one
// run, for each size: the bytes read raw beside the host's read with its code
// page conversion, opening and indexing it in the host core, reading one
// panel into an editor's model as picking it in the chooser does, and what a
// user waits for: all of these from a fresh host up to the first panel read.
// The ratios are printed at the end, from the medians of five repetitions.
#include "editor/editorController.h"
#include "platform/hostChannel.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"

#include <host.h>
#include <scriptfile.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "benchRatios.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace velkora;

constexpr int kBlockLines = 17;
const int kSizes[] = {10000, 100000, 1000000};

std::string BigScript(int lines)
{
    std::string s;
    s.reserve(size_t(lines) * 30);
    for (int n = 0, line = 0; line < lines; ++n, line += kBlockLines) {
        const std::string i = std::to_string(n);
        s += "bmap b" + i + " = <p/b" + i + ".pcx>;\n";
        s += "var c" + i + " = 0; // uses\n";
        s += "function a" + i + "() {\n c" + i + " += 1;\n}\n";
        s += "PANEL p" + i + " {\n bmap = b" + i + ";\n layer = 2;\n";
        s += " pos_x = 10; pos_y = 20;\n";
        s += " button = 4,4,b" + i + ",b" + i + ",b" + i + ",a" + i + ",NULL,NULL;\n";
        s += " hslider = 10,40,100,b" + i + ",0,100,c" + i + ";\n";
        s += " digits = 60,4,3,f" + i + ",1,c" + i + ";\n";
        s += " flags = overlay;\n}\n";
        s += "TEXT t" + i + " { string = s" + i + "; }\n";
        s += "/* v" + i + " */ VIEW v" + i + " { arc = 70; }\n";
        s += "string s" + i + " = \"text " + i + "\";\n";
    }
    return s;
}

struct Project {
    explicit Project(int lines)
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        path = dir.filePath("big.wdl");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const std::string text = BigScript(lines);
        f.write(text.data(), qint64(text.size()));
        bytes = text.size();
        if (qint64(bytes) > host::kMaxScriptBytes)
            qFatal("the script of %d lines is larger than the host reads", lines);
        panel = "p" + std::to_string(lines / kBlockLines - 2);
    }
    QTemporaryDir dir;
    QTemporaryDir config;
    QString path;
    std::size_t bytes = 0;
    std::string panel; // one near the end of the script
};

Project &TheProject(int lines)
{
    static std::map<int, std::unique_ptr<Project>> projects;
    auto &p = projects[lines];
    if (!p)
        p = std::make_unique<Project>(lines);
    return *p;
}

// The bytes alone, from the page cache.
void ReadBytes(benchmark::State &state, int lines)
{
    Project &p = TheProject(lines);
    for (auto _ : state) {
        QFile f(p.path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}

// The host reading the file into text, its code page converted.
void ReadFile(benchmark::State &state, int lines)
{
    Project &p = TheProject(lines);
    for (auto _ : state) {
        QString text, error;
        host::ReadScriptFile(p.path, &text, &error);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}

// What the host does when a user opens the file and a plug-in lists its
// panels: read it, make its editor control, index the whole script and make
// the panels' entries. The in-memory control makes its line table when first
// asked for a line (the first panel read pays that), and the index keeps
// positions into the text, making strings only of the entries asked for.
void OpenAndIndex(benchmark::State &state, int lines)
{
    Project &p = TheProject(lines);
    for (auto _ : state) {
        host::Host host;
        QString error;
        host.workspace().openScript(p.path, &error);
        benchmark::DoNotOptimize(host.workspace().elements("panel").size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}

// Picking a panel near the end of the script, with the script open in the
// host's editor as the active one; the panel's pictures and font are not
// there, and their messages are noted.
void ReadOnePanel(benchmark::State &state, int lines)
{
    Project &p = TheProject(lines);
    host::Host host;
    host.makeCurrent();
    QString error;
    host.workspace().openScript(p.path, &error);
    InitGlobInfos("Velkora", host::Host::callback());
    SetLanguageFilePath("");
    host.workspace().elements("panel");

    ScriptedDialogs dialogs;
    EditorController controller;
    controller.Kind = ObjectKind::Panel;
    controller.NewObject();
    if (!controller.Pick(Channel(), p.panel, false, false)) {
        state.SkipWithError("the panel is not in the project");
        DoneGlobInfos();
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.Pick(Channel(), p.panel, false, false));
    DoneGlobInfos();
}

// From a fresh host to the first panel read: open, index, list the panels and
// read one.
void UserWaits(benchmark::State &state, int lines)
{
    Project &p = TheProject(lines);
    ScriptedDialogs dialogs;
    for (auto _ : state) {
        host::Host host;
        host.makeCurrent();
        QString error;
        host.workspace().openScript(p.path, &error);
        InitGlobInfos("Velkora", host::Host::callback());
        SetLanguageFilePath("");
        EditorController controller;
        controller.Kind = ObjectKind::Panel;
        controller.NewObject();
        benchmark::DoNotOptimize(host.workspace().elements("panel").size());
        const bool read = controller.Pick(Channel(), p.panel, false, false);
        DoneGlobInfos();
        if (!read) {
            state.SkipWithError("the panel is not in the project");
            break;
        }
    }
}

std::string Name(const char *what, int lines)
{
    return std::string(what) + "/" + std::to_string(lines);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Step = void (*)(benchmark::State &, int);
    for (int lines : kSizes)
        for (const auto &[what, step] :
             {std::pair<const char *, Step>{"ReadBytes", ReadBytes}, {"ReadFile", ReadFile},
              {"OpenAndIndex", OpenAndIndex}, {"ReadOnePanel", ReadOnePanel},
              {"UserWaits", UserWaits}})
            benchmark::RegisterBenchmark(Name(what, lines).c_str(), step, lines)
                ->Unit(benchmark::kMillisecond);
    bench::MedianKeeper keeper;
    bench::RunWithMedians(argc, argv, keeper);

    std::printf("\nratios of medians (real time)\n");
    for (int lines : kSizes) {
        const std::string n = std::to_string(lines);
        keeper.PrintRatio("read with code page / raw read, " + n + " lines", Name("ReadFile", lines),
                          Name("ReadBytes", lines));
        keeper.PrintRatio("open and index / read with code page, " + n + " lines",
                          Name("OpenAndIndex", lines), Name("ReadFile", lines));
        keeper.PrintRatio("user waits / open and index, " + n + " lines", Name("UserWaits", lines),
                          Name("OpenAndIndex", lines));
        const double panel = keeper.Median(Name("ReadOnePanel", lines));
        if (panel > 0)
            std::printf("%-58s %8.2f\n", ("one panel read in ms, " + n + " lines").c_str(),
                        panel * 1e3);
    }
    keeper.PrintRatio("one panel read, 1,000,000 / 100,000 lines", Name("ReadOnePanel", 1000000),
                      Name("ReadOnePanel", 100000));
    keeper.PrintRatio("one panel read, 100,000 / 10,000 lines", Name("ReadOnePanel", 100000),
                      Name("ReadOnePanel", 10000));
    return 0;
}
