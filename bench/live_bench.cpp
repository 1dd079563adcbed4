// Live editing on a 100,000-line script with a TEXT definition in its middle,
// in gst-builder's QScintilla control:
//   HostKeystroke       a key typed and the script control repainted, with no
//                       plug-in listening: the host's keystroke cost alone;
//   KeystrokeWithEditor the same with an editor open on the definition (the
//                       host gathers the edit for the pause's event);
//   KeystrokeToDocument a key in the definition until the editor's document
//                       and preview hold it: the host's event, the lines'
//                       check, the read of the one definition, the step and
//                       the preview's render.
// The three take turns in one session; the ratios to HostKeystroke are
// printed at the end (of several repetitions, the quietest).
#include "editor/editorController.h"
#include "editor/liveFollow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"

#include <editnotifier.h>
#include <host.h>
#include <scintillacontrol.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QSignalBlocker>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace velkora;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 100000;
constexpr int kDefinitionLine = kLines / 2;

std::string BigScript()
{
    std::string s;
    s.reserve(4'000'000);
    for (int line = 0; line < kLines; ++line) {
        if (line == kDefinitionLine) {
            s += "TEXT live_text {\n  pos_x = 10;\n  pos_y = 20;\n  layer = 1;\n"
                 "  flags = visible;\n}\n";
            line += 5;
            continue;
        }
        const std::string i = std::to_string(line);
        if (line % 10 == 0)
            s += "TEXT text_" + i + " { pos_x = " + i + "; string = str_" + i + "; }\n";
        else
            s += "var counter_" + i + " = 0; // how often the thing was used\n";
    }
    return s;
}

// Mean milliseconds per key of each benchmark's quietest run, for the ratios.
std::map<std::string, double> gMeans;

struct Session {
    Session()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString path = dir.filePath("big.wdl");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const std::string text = BigScript();
        f.write(text.data(), qint64(text.size()));
        f.close();
        host.workspace().setControlFactory([this](const QString &, const QString &text) {
            editor = host::CreateScriptEditor(text);
            editor->resize(900, 700);
            editor->show();
            return std::make_shared<host::ScintillaControl>(editor);
        });
        host.makeCurrent();
        QString error;
        host.workspace().openScript(path, &error);
        host.workspace().elements("text");
        editor->setCursorPosition(kDefinitionLine + 1, 10);
        editor->ensureLineVisible(kDefinitionLine + 1);
        QApplication::processEvents();
    }
    ~Session() { delete editor; }

    // One key and its undoing the next time, so the script stays as it was;
    // each one repainted as the user sees it.
    void Key(bool add)
    {
        if (add)
            editor->insertAt(QStringLiteral("1"), kDefinitionLine + 1, 10);
        else {
            editor->setSelection(kDefinitionLine + 1, 10, kDefinitionLine + 1, 11);
            editor->removeSelectedText();
        }
        editor->viewport()->repaint();
    }

    QTemporaryDir dir;
    QTemporaryDir config;
    host::Host host;
    QsciScintilla *editor = nullptr;
};

struct EditorOpen {
    explicit EditorOpen(Session &s) : notifier(s.host.workspace())
    {
        InitGlobInfos("Velkora", host::Host::callback());
        SetLanguageFilePath("");
        controller.Kind = ObjectKind::Text;
        controller.NewObject();
        picked = controller.Pick(Channel(), "live_text", false, false);
        controller.RenderPicture(QSize(640, 480), 0);
        QObject::connect(&notifier, &host::ScriptEditNotifier::edited,
                         [this](const QString &path, int first, int last) {
                             const std::optional<ScriptEdit> edit = ParseScriptEditItem(
                                 FromQString(host::ScriptEditNotifier::EventItem(path, first, last)));
                             if (edit && controller.FollowScriptEdit(*edit))
                                 controller.RenderPicture(QSize(640, 480), 0);
                         });
    }
    ~EditorOpen() { DoneGlobInfos(); }

    host::ScriptEditNotifier notifier;
    ScriptedDialogs dialogs;
    EditorController controller;
    bool picked = false;
};

// The three kinds of key take turns in one session, so a busy moment of the
// machine falls on each alike.
void Live(benchmark::State &state)
{
    Session s;
    EditorOpen open(s);
    if (!open.picked) {
        state.SkipWithError("the text is not in the script");
        return;
    }
    double totals[3] = {};
    bool add = true;
    int rounds = 0;
    for (auto _ : state) {
        for (int kind = 0; kind < 3; ++kind) {
            const Clock::time_point start = Clock::now();
            if (kind == 0) {
                // Nobody hears of the edit: the host alone.
                const QSignalBlocker alone(&s.host.workspace());
                s.Key(add);
            } else {
                s.Key(add);
                if (kind == 2)
                    open.notifier.flush();
            }
            totals[kind] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            add = !add;
        }
        ++rounds;
    }
    open.notifier.flush();
    const char *const names[] = {"HostKeystroke", "KeystrokeWithEditor", "KeystrokeToDocument"};
    for (int kind = 0; kind < 3; ++kind) {
        const double mean = totals[kind] / rounds;
        auto [it, fresh] = gMeans.emplace(names[kind], mean);
        if (!fresh)
            it->second = std::min(it->second, mean);
        state.counters[names[kind]] = mean;
    }
    const std::string x = open.controller.State().Values.GetValue("pos_x");
    if (x != "10" && x != "110")
        state.SkipWithError("the editor did not follow the script");
}
BENCHMARK(Live)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double alone = gMeans["HostKeystroke"];
    if (alone > 0) {
        std::printf("\nmean ms per key, and as a ratio to the host's keystroke alone:\n");
        for (const char *name : {"HostKeystroke", "KeystrokeWithEditor", "KeystrokeToDocument"})
            if (gMeans.count(name))
                std::printf("  %-20s %8.3f ms  %6.2f x\n", name, gMeans[name],
                            gMeans[name] / alone);
        if (gMeans.count("KeystrokeToDocument"))
            std::printf("  the editor's update after a key costs %.3f ms\n",
                        gMeans["KeystrokeToDocument"] - alone);
        if (gMeans.count("KeystrokeWithEditor"))
            std::printf("  an open editor adds %.3f ms to a key\n",
                        gMeans["KeystrokeWithEditor"] - alone);
    }
    return 0;
}
