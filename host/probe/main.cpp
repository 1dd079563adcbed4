// Loads the plug-in as a host does, hands it the scripted test host, and
// prints what it registered: its name, its tool items, and the editors that a
// double-click on each item opens. Settings go to a temporary folder, so the
// user's own settings stay untouched.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "scriptedHost.h"

using namespace velkora::testhost;

namespace
{

// Only visible top-level windows with the object name "frmEditor" are listed, so call it while the
// editors are still open, before the plug-in's exit.
void PrintWindows(const char *after)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "frmEditor")
            std::printf("  %s -> window \"%s\"\n", after, qPrintable(w->windowTitle()));
}

} // namespace

int main(int argc, char **argv)
{
    // Must run before QApplication is constructed, because that is when Qt picks its platform. Any
    // one of the three variables being set keeps the user's own display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so the folder is removed last, after the plug-in, the host
    // and the application are gone.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);

    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                            : QCoreApplication::applicationDirPath() + "/libvelkora.so";
    ScriptedHost host;
    host.SetSetting("engineversion", "A6 Commercial");
    host.SetSetting("language", "english");
    LoadedPlugin plugin(QDir::cleanPath(path).toStdString());
    if (!plugin.ok()) {
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(path), plugin.error().c_str());
        return 1;
    }
    std::printf("loaded %s\n", qPrintable(path));
    plugin.init(ScriptedHost::Callback());
    std::printf("name: \"%s\", state: %d\n", plugin.name(), plugin.state());
    std::printf("tool items:\n");
    std::vector<std::string> items;
    for (const std::string &command : host.Commands("tools")) {
        std::printf("  %s\n", command.c_str());
        // additem:<parent path>:<plug-in>:<id>:<caption>:<type>
        size_t end = command.rfind(':');
        // The fields are cut from the end, so colons in the parent path do no harm:
        // "additem:A:B:P:Opt:Options:1" yields the id "Opt".
        size_t captionStart = command.rfind(':', end - 1);
        size_t idStart = command.rfind(':', captionStart - 1);
        items.push_back(command.substr(idStart + 1, captionStart - idStart - 1));
    }
    std::printf("double-clicks:\n");
    for (const std::string &item : items) {
        if (item == "VelkoraOptionen") {
            QString dialog;
            QTimer closer;
            // A modal dialog holds the dispatcher call until it closes, so the timer looks every
            // 50 ms, notes the dialog's name and closes it. The name stays empty when none
            // appears.
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget *w = QApplication::activeModalWidget()) {
                    dialog = w->objectName();
                    w->close();
                }
            });
            closer.start(50);
            plugin.dispatcher(0, plugin.name(), "tools:tree:dblclick", item.c_str());
            std::printf("  %s -> modal dialog \"%s\"\n", item.c_str(), qPrintable(dialog));
            continue;
        }
        plugin.dispatcher(0, plugin.name(), "tools:tree:dblclick", item.c_str());
    }
    PrintWindows("open");
    plugin.exit(0);
    // No event loop runs here, so objects given to deleteLater() would stay; they are deleted now,
    // while the plug-in's code is still loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("host calls: %zu, exit done\n", host.calls.size());
    return 0;
}
