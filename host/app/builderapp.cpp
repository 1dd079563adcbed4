#include "builderapp.h"

#include "builderwindow.h"
#include "commandline.h"
#include "galleryworkers.h"
#include "headless.h"
#include "host.h"
#include "pluginloader.h"
#include "screenrender.h"
#include "scriptwatcher.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <unistd.h>

#ifndef GST_BUILDER_INSTALLED_PLUGINS
#define GST_BUILDER_INSTALLED_PLUGINS "../lib/gst-builder/plugins"
#endif
#ifndef GST_BUILDER_INSTALLED_ICON
#define GST_BUILDER_INSTALLED_ICON "../share/icons/hicolor/scalable/apps/gst-builder.svg"
#endif

namespace velkora::host
{

namespace
{

constexpr int kWatchDelayMs = 500;

void SetIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("gst-builder"));
    QCoreApplication::setOrganizationName(QStringLiteral("GST-Builder"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GST_BUILDER_VERSION));
}

HostSettings SettingsFor(const CommandLine &cl)
{
    // The stored settings are the base; an option that was given wins over them, and an absent one
    // leaves the stored value alone.
    HostSettings settings = LoadHostSettings();
    if (cl.engineVersion)
        settings.engineVersion = *cl.engineVersion;
    if (cl.language)
        settings.language = *cl.language;
    if (cl.projectFolder)
        settings.projectFolder = *cl.projectFolder;
    return settings;
}

// Help, version and usage errors; -1 when the command line asks for more.
int Answered(const CommandLine &cl)
{
    QTextStream out(stdout), err(stderr);
    // Tested first, so a usage error wins even when help or version was asked for as well.
    if (!cl.usageError.isEmpty()) {
        err << "gst-builder: " << cl.usageError << "\nTry \"gst-builder --help\".\n";
        return 2;
    }
    if (cl.mode == CommandLine::Mode::Help) {
        out << cl.helpText;
        return 0;
    }
    if (cl.mode == CommandLine::Mode::Version) {
        out << cl.versionText;
        return 0;
    }
    return -1;
}

int RunHeadlessMode(const CommandLine &cl, std::vector<GalleryWorker> &workers)
{
    Host host(SettingsFor(cl));
    host.makeCurrent();
    host.setLogEcho(cl.verbose ? Host::LogEcho::Everything : Host::LogEcho::Nothing);
    QTextStream out(stdout), err(stderr);
    switch (cl.mode) {
    case CommandLine::Mode::List:
        return ListObjects(host, cl, out, err);
    case CommandLine::Mode::Render:
        return RenderOneObject(host, cl, err);
    case CommandLine::Mode::RenderAll:
        return RenderAllObjects(host, cl, err, std::exchange(workers, {}));
    case CommandLine::Mode::Check:
        return CheckScriptFiles(host, cl, out, err);
    case CommandLine::Mode::RenderScreen:
        return RenderScreen(host, cl, err);
    default:
        return 2;
    }
}

int RunHeadless(int argc, char **argv)
{
    // Rendering needs fonts and pictures but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A parallel gallery's workers are copies of this process from before
    // Qt starts: each is spared loading the program, and they start while
    // this one reads the scripts.
    std::vector<GalleryWorker> workers;
    std::fflush(nullptr);
    const bool worker = ForkGalleryWorkers(EarlyGalleryJobs(argc, argv), workers);
    // The renders run the plug-in's editor window, never shown.
    QApplication app(argc, argv);
    SetIdentity();
    CommandLine cl = ParseCommandLine(QCoreApplication::arguments());
    cl.renderWorker = cl.renderWorker || worker;
    if (const int status = Answered(cl); status >= 0)
        return status;
    if (cl.mode == CommandLine::Mode::Window) {
        QTextStream(stderr) << "gst-builder: there is no display to show the window on "
                               "(DISPLAY and WAYLAND_DISPLAY are unset); --list and --render "
                               "run without one.\n";
        return 1;
    }
    const int status = RunHeadlessMode(cl, workers);
    EndGalleryWorkers(workers);
    // All is written and the host is gone. Qt's teardown of the font database
    // loads it first when the run never drew text (a parallel gallery's main
    // process, --list, --check): tens of milliseconds for nothing.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// Whether Qt can be expected to find a screen; without one the window cannot
// start, but the command line is still read and answered.
bool HasDisplay(int argc, char **argv)
{
    // A variable that is set but empty counts as unset.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return true;
    return false;
}

} // namespace

namespace
{

// Making an icon of a file looks for the engines that could read it; this one
// does so only when a picture of it is first asked for, which on a platform
// without window icons never happens.
class ReadWhenAsked : public QIconEngine
{
  public:
    explicit ReadWhenAsked(QString file) : file_(std::move(file)) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine *clone() const override { return new ReadWhenAsked(file_); }

  private:
    const QIcon &icon()
    {
        if (!read_) {
            icon_ = QIcon(file_);
            read_ = true;
        }
        return icon_;
    }
    QString file_;
    QIcon icon_;
    bool read_ = false;
};

} // namespace

QIcon IconReadWhenAsked(const QString &file)
{
    return QIcon(new ReadWhenAsked(file));
}

QString ProgramIconFile(const QString &programFolder)
{
    const QDir dir(programFolder);
    for (const QString &file : {dir.filePath(QStringLiteral(GST_BUILDER_INSTALLED_ICON)),
                                dir.filePath(QStringLiteral("gst-builder.svg"))})
        if (QFileInfo(file).isFile())
            return QDir::cleanPath(file);
    return QString();
}

QString DefaultPluginFolder(const QString &programFolder)
{
    // With the default path, a program in /usr/bin looks in /usr/lib/gst-builder/plugins.
    const QDir installed(
        QDir(programFolder).filePath(QStringLiteral(GST_BUILDER_INSTALLED_PLUGINS)));
    return installed.exists() ? installed.absolutePath() : programFolder;
}

int RunGstBuilder(int argc, char **argv)
{
    if (RunsWithoutWindow(argc, argv) || !HasDisplay(argc, argv))
        return RunHeadless(argc, argv);

    QApplication app(argc, argv);
    SetIdentity();
    QGuiApplication::setDesktopFileName(QStringLiteral("gst-builder"));
    // The file itself where there is one: a search of the icon themes costs
    // a start on a desktop some milliseconds.
    const QString icon = ProgramIconFile(QCoreApplication::applicationDirPath());
    QApplication::setWindowIcon(icon.isEmpty() ? QIcon::fromTheme(QStringLiteral("gst-builder"))
                                               : IconReadWhenAsked(icon));
    const CommandLine cl = ParseCommandLine(QCoreApplication::arguments());
    if (const int status = Answered(cl); status >= 0)
        return status;

    const bool quitAfterLoad = cl.quitAfterLoad;
    Host host(SettingsFor(cl));
    host.makeCurrent();
    if (cl.verbose)
        host.setLogEcho(Host::LogEcho::Everything);
    PluginManager plugins;
    const QStringList refused = plugins.loadFolder(
        cl.pluginFolder ? *cl.pluginFolder
                        : DefaultPluginFolder(QCoreApplication::applicationDirPath()));
    for (const QString &line : refused)
        host.note(line);

    BuilderWindow window(host, plugins);
    // Nobody changes a script on disk in the first moments of a session, and
    // the watcher then catches up on any change; a quick start and quit never
    // holds a watch at all.
    window.scriptWatcher()->deferWatching(kWatchDelayMs);
    window.setQuiet(quitAfterLoad);
    window.restoreWindowState();
    // Scripts named on the command line replace the last session's.
    const int opened = window.openScripts(cl.scripts, quitAfterLoad);
    if (cl.scripts.isEmpty())
        window.reopenLastScripts();
    window.show();
    // The scripts are open before the plug-ins start, so editors they reopen
    // find them.
    plugins.initAll(Host::callback());

    int status = 0;
    if (quitAfterLoad) {
        const QStringList problems = host.workspace().diagnostics();
        for (const QString &p : problems)
            std::fprintf(stderr, "%s\n", qPrintable(p));
        status = (opened == cl.scripts.size() && problems.isEmpty()) ? 0 : 1;
        QTimer::singleShot(0, &window, &QWidget::close);
    }
    const int result = app.exec();
    // Closing the window already did this; a quit by other means did not.
    plugins.exitAll();
    return quitAfterLoad ? status : result;
}

} // namespace velkora::host
