// Picking a panel of many elements in a Panel editor on the host: the reader,
// the element chooser's fill and every caption in it, with the texts from the
// shipped language file. Each round picks the big panel and then a small one,
// so the big one is read afresh. Run with the element counts below; the
// complexity line that Google Benchmark prints says how the cost grows.
#include "windows/editorWindow.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/language.h"

#include <host.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
using namespace velkora;

// Buttons, sliders and digits in turn; every tenth shares its place with the
// one before, so those captions name their bitmaps.
std::string Script(int elements)
{
    std::string s = "BMAP knob = <knob.bmp>;\r\nPANEL big\r\n{\r\n\tpos_x = 10;\r\n";
    for (int i = 0; i < elements; ++i) {
        const int place = i % 10 == 9 ? i - 1 : i;
        const std::string x = std::to_string(place % 600), y = std::to_string(place / 600 * 4);
        switch (i % 3) {
        case 0:
            s += "\tbutton = " + x + ", " + y + ", knob, knob, knob, NULL, NULL, NULL;\r\n";
            break;
        case 1:
            s += "\thslider = " + x + ", " + y + ", 100, knob, 0, 100, level;\r\n";
            break;
        default:
            s += "\tdigits = " + x + ", " + y + ", 3, NULL, 1, level;\r\n";
            break;
        }
    }
    s += "\tflags = visible;\r\n}\r\nPANEL small { pos_x = 1; }\r\n";
    return s;
}

void PickPanel(benchmark::State &state)
{
    const int elements = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("main.wdl");
    QImage knob(8, 8, QImage::Format_RGB32);
    knob.fill(Qt::gray);
    knob.save(dir.filePath("knob.bmp"), "BMP");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const std::string text = Script(elements);
        f.write(text.data(), qint64(text.size()));
    }
    host::Host host;
    host.makeCurrent();
    QString error;
    host.workspace().openScript(path, &error);
    InitGlobInfos("Velkora", host::Host::callback());
    SetLanguageFilePath(LibraryDir() + "english.ini");
    ScriptedDialogs dialogs;
    {
        auto w = std::make_unique<TfrmEditor>();
        w->Kind = ObjectKind::Panel;
        w->show();
        // The window follows what its controller reads, as after a pick in its chooser.
        EditorController &editor = w->Controller();
        for (auto _ : state) {
            editor.Choose("big", false);
            editor.Choose("small", false);
        }
        editor.Choose("big", false);
        if (editor.SelectorItems().size() != std::size_t(elements) + 1 ||
            dialogs.Count("message") != 0)
            state.SkipWithError("the chooser does not list every element, or a message came");
    }
    DoneGlobInfos();
    state.SetComplexityN(elements);
}
BENCHMARK(PickPanel)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
