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
    enum class Mode { Window, Help, Version, List, Render, RenderAll, RenderScreen };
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
    // --fog, --as-started, --background: the editor's options for a render.
    bool fog = false;
    bool asStarted = false;
    velkora::PreviewBackground background;

    // --render-screen FILE [--size WxH] [--include-hidden]
    QString screenFile;
    QSize screenSize{640, 480};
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
