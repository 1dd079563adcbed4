// A big project: one script of 100,000 lines (about 3 MB) with bitmaps,
// functions, variables, texts, views and panels. In one run: reading the file
// (the floor), opening and indexing it in the host core, and reading one panel
// into an editor's model as picking it in the chooser does.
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

#include <memory>
#include <string>

namespace
{

using namespace velkora;

constexpr int kLines = 100000;

std::string BigScript()
{
    std::string s;
    s.reserve(3'400'000);
    int line = 0;
    for (int n = 0; line < kLines; ++n) {
        const std::string i = std::to_string(n);
        s += "bmap bitmap_" + i + " = <pictures/bitmap_" + i + ".pcx>;\r\n";
        s += "var counter_" + i + " = 0; // how often the thing was used\r\n";
        s += "function action_" + i + "() {\r\n    counter_" + i + " += 1;\r\n}\r\n";
        s += "PANEL panel_" + i + " {\r\n  bmap = bitmap_" + i + ";\r\n  layer = 2;\r\n";
        s += "  pos_x = 10; pos_y = 20;\r\n";
        s += "  button = 4, 4, bitmap_" + i + ", bitmap_" + i + ", bitmap_" + i + ", action_" + i +
             ", NULL, NULL;\r\n";
        s += "  hslider = 10, 40, 100, bitmap_" + i + ", 0, 100, counter_" + i + ";\r\n";
        s += "  digits = 60, 4, 3, font_" + i + ", 1, counter_" + i + ";\r\n";
        s += "  flags = overlay, refresh;\r\n}\r\n";
        s += "TEXT text_" + i + " { pos_x = 4; string = str_" + i + "; }\r\n";
        s += "/* view_" + i + " follows */ VIEW view_" + i + " { arc = 70; }\r\n";
        s += "string str_" + i + " = \"a text of modest length for " + i + "\";\r\n";
        line += 17;
    }
    return s;
}

struct Project {
    Project()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        path = dir.filePath("big.wdl");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const std::string text = BigScript();
        f.write(text.data(), qint64(text.size()));
        bytes = text.size();
    }
    QTemporaryDir dir;
    QTemporaryDir config;
    QString path;
    std::size_t bytes = 0;
};

Project &TheProject()
{
    static Project project;
    return project;
}

// The bytes alone, from the page cache.
void ReadBytes(benchmark::State &state)
{
    Project &p = TheProject();
    for (auto _ : state) {
        QFile f(p.path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}
BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond);

// The floor: the host reading the file into text, its code page converted.
void ReadFile(benchmark::State &state)
{
    Project &p = TheProject();
    for (auto _ : state) {
        QString text, error;
        host::ReadScriptFile(p.path, &text, &error);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}
BENCHMARK(ReadFile)->Unit(benchmark::kMillisecond);

// What the host does when a user opens the file and a plug-in lists its
// panels: read it, make its editor control, index the whole script and make
// the panels' entries. The in-memory control makes its line table when first
// asked for a line (the first round of ReadOnePanel pays that), and the
// index keeps positions into the text, making strings only of the entries
// asked for. On the developers' machine this took about 16 times ReadFile
// before the index kept positions, and about 2.5 times since.
void OpenAndIndex(benchmark::State &state)
{
    Project &p = TheProject();
    for (auto _ : state) {
        host::Host host;
        QString error;
        host.workspace().openScript(p.path, &error);
        benchmark::DoNotOptimize(host.workspace().elements("panel").size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes));
}
BENCHMARK(OpenAndIndex)->Unit(benchmark::kMillisecond);

// Picking a panel near the end of the script, with the script open in the
// host's editor as the active one.
void ReadOnePanel(benchmark::State &state)
{
    Project &p = TheProject();
    host::Host host;
    host.makeCurrent();
    QString error;
    host.workspace().openScript(p.path, &error);
    InitGlobInfos("Velkora", host::Host::callback());
    SetLanguageFilePath("");
    host.workspace().elements("panel");

    // The panel's pictures and font are not there; their messages are noted.
    ScriptedDialogs dialogs;
    EditorController controller;
    controller.Kind = ObjectKind::Panel;
    controller.NewObject();
    const std::string name = "panel_" + std::to_string(kLines / 17 - 2);
    if (!controller.Pick(Channel(), name, false, false)) {
        state.SkipWithError("the panel is not in the project");
        DoneGlobInfos();
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.Pick(Channel(), name, false, false));
    DoneGlobInfos();
}
BENCHMARK(ReadOnePanel)->Unit(benchmark::kMillisecond);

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
