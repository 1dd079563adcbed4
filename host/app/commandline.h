#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include "preview/previewOptions.h"

namespace velkora::host
{

// What one start of gst-builder is asked to do.
struct CommandLine {
    enum class Mode { Window, Help, Version, List, Render, RenderAll, Check, RenderScreen };
    Mode mode = Mode::Window;

    std::optional<QString> pluginFolder;
    std::optional<QString> engineVersion;
    std::optional<QString> language;
    std::optional<QString> projectFolder;
    bool quitAfterLoad = false;
    // --verbose: the whole log on stderr, the plug-ins' start-up too.
    bool verbose = false;

    // --render KIND:NAME --out FILE [--tick N]; --render-all DIR
    QString renderKind; // "text", "panel" or "view", lower case
    QString renderName;
    QString outFile;
    QString outFolder;
    int tick = 0;
    // --render-all -j N: objects drawn by N processes at once; 0 = one a core.
    int jobs = 0;
    // Set in the worker processes of a parallel --render-all: this process
    // draws the objects whose places in reading order come on stdin, one a
    // line, and reports each on stdout.
    bool renderWorker = false;
    // --render-all DIR --baseline OLD_DIR [--tolerance N]
    QString baselineFolder;
    qint64 tolerance = 0;
    // --fog, --as-started, --background: the editor's options for a render.
    bool fog = false;
    bool asStarted = false;
    velkora::PreviewBackground background;

    // --check [--werror] [--ignore ID]...
    bool warningsAreErrors = false;
    QStringList ignored;
    // --check and --render-screen: --size WxH
    QSize screenSize{640, 480};
    // --render-screen FILE [--include-hidden]
    QString screenFile;
    bool includeHidden = false;

    QStringList scripts;

    // Set when the arguments cannot be used; the exit status is then 2.
    QString usageError;
    QString helpText;
    QString versionText;
};

// Reads the arguments (the program name first, as in argv).
CommandLine ParseCommandLine(const QStringList &arguments);

// Whether the arguments ask for something that needs no window (help,
// version, listing, rendering), so the program can start without a display.
bool RunsWithoutWindow(int argc, char **argv);

} // namespace velkora::host
