#include "builderapp.h"

#include "builderwindow.h"
#include "host.h"
#include "pluginloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace velkora::host
{

int RunGstBuilder(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gst-builder"));
    QApplication::setOrganizationName(QStringLiteral("GST-Builder"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Script workbench with plug-ins"));
    parser.addHelpOption();
    const QCommandLineOption pluginsOption(
        QStringLiteral("plugins"), QStringLiteral("Load the plug-ins of this folder."),
        QStringLiteral("dir"), QCoreApplication::applicationDirPath());
    const QCommandLineOption engineOption(
        QStringLiteral("engine-version"),
        QStringLiteral("Engine version and edition (default \"%1\").")
            .arg(QLatin1String(kDefaultEngineVersion)),
        QStringLiteral("text"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QStringLiteral("Language of the plug-ins (default \"%1\").")
            .arg(QLatin1String(kDefaultLanguage)),
        QStringLiteral("name"));
    const QCommandLineOption projectOption(
        QStringLiteral("project"),
        QStringLiteral("Project folder (default: the folder of the first script)."),
        QStringLiteral("dir"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-load"),
                                        QStringLiteral("Load everything, then close and exit."));
    parser.addOptions({pluginsOption, engineOption, languageOption, projectOption, quitOption});
    parser.addPositionalArgument(QStringLiteral("scripts"), QStringLiteral("Scripts to open."),
                                 QStringLiteral("[script...]"));
    parser.process(app);

    HostSettings settings = LoadHostSettings();
    if (parser.isSet(engineOption))
        settings.engineVersion = parser.value(engineOption);
    if (parser.isSet(languageOption))
        settings.language = parser.value(languageOption);
    if (parser.isSet(projectOption))
        settings.projectFolder = parser.value(projectOption);
    const bool quitAfterLoad = parser.isSet(quitOption);

    Host host(settings);
    host.makeCurrent();
    PluginManager plugins;
    const QStringList refused = plugins.loadFolder(parser.value(pluginsOption));
    for (const QString &line : refused)
        host.note(line);

    BuilderWindow window(host, plugins);
    window.setQuiet(quitAfterLoad);
    const QStringList scripts = parser.positionalArguments();
    const int opened = window.openScripts(scripts, quitAfterLoad);
    window.show();
    // The scripts are open before the plug-ins start, so editors they reopen
    // find them.
    plugins.initAll(Host::callback());

    int status = 0;
    if (quitAfterLoad) {
        const QStringList problems = host.workspace().diagnostics();
        for (const QString &p : problems)
            std::fprintf(stderr, "%s\n", qPrintable(p));
        status = (opened == scripts.size() && problems.isEmpty()) ? 0 : 1;
        QTimer::singleShot(0, &window, &QWidget::close);
    }
    const int result = app.exec();
    // Closing the window already did this; a quit by other means did not.
    plugins.exitAll();
    return quitAfterLoad ? status : result;
}

} // namespace velkora::host
