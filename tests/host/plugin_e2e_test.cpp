// The built plug-in loaded with the host core's loader, as gst-builder loads it.
#include "host.h"
#include "pluginloader.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace velkora::host
{
namespace
{

// The plug-in's windows are known here only by their object name. Hidden ones do not count, so an
// editor that exists but is not shown is treated as closed.
QList<QWidget *> VisibleEditors()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmEditor") && w->isVisible())
            out << w;
    return out;
}

TEST(PluginEndToEnd, ToolsDoubleClickAndExit)
{
    const QString demo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");
    HostSettings settings;
    settings.projectFolder = demo;
    Host host(settings);
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(demo + "/main.wdl", &error)) << error.toStdString();

    PluginManager plugins;
    ASSERT_TRUE(plugins.loadFile(VELKORA_PLUGIN_PATH, &error)) << error.toStdString();
    // The plug-in receives the callback here and registers its tools through it, so the host must
    // already be current.
    plugins.initAll(Host::callback());
    ASSERT_EQ(plugins.plugins().size(), 1u);
    EXPECT_EQ(plugins.plugins()[0]->name(), "Velkora");

    // Its root node and four items, in the order registered.
    ToolsTreeModel &tools = host.tools();
    ASSERT_EQ(tools.rowCount(), 1);
    const QModelIndex root = tools.index(0, 0);
    EXPECT_EQ(root.data(ToolsTreeModel::IdRole).toString(), "Velkoraroot");
    EXPECT_EQ(root.data().toString(), "Velkora");
    QStringList items;
    for (int i = 0; i < tools.rowCount(root); ++i) {
        const QModelIndex item = tools.index(i, 0, root);
        items << item.data(ToolsTreeModel::IdRole).toString() + "=" + item.data().toString();
        EXPECT_EQ(item.data(ToolsTreeModel::NodeTypeRole).toInt(), 2);
    }
    EXPECT_EQ(items,
              QStringList({"VelkoraPaneleditor=Panel Editor", "VelkoraVieweditor=View Editor",
                           "VelkoraTexteditor=Text Editor", "VelkoraOptionen=Options"}));

    // A double-click opens the Panel editor, which lists the demo's panels.
    ASSERT_TRUE(VisibleEditors().isEmpty());
    // The double-click is sent with the plug-in and item id stored in the tools list, so it also
    // checks that what was registered leads back to the right plug-in.
    const ToolItem &panelItem = tools.items()[tools.find("Velkora", "VelkoraPaneleditor")];
    EXPECT_TRUE(plugins.doubleClick(panelItem.plugin, panelItem.id));
    const QList<QWidget *> editors = VisibleEditors();
    ASSERT_EQ(editors.size(), 1);
    auto *chooser = editors[0]->findChild<QComboBox *>("ComboBox1");
    ASSERT_NE(chooser, nullptr);
    QStringList names;
    for (int i = 0; i < chooser->count(); ++i)
        names << chooser->itemText(i);
    // The chooser lists the panels in script order and adds "NULL" as its last entry.
    EXPECT_EQ(names, QStringList({"main_panel", "status_panel", "NULL"}));
    EXPECT_FALSE(plugins.anyBusy());

    // Closing: the plug-in's exit takes its windows away.
    plugins.exitAll();
    // Widgets released with deleteLater go away only when their event is delivered. No event loop
    // runs in this test, so the pending deletions are sent by hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(VisibleEditors().isEmpty());
    // After exitAll the plug-in is still in the manager's list; only its initialised state has
    // ended.
    EXPECT_FALSE(plugins.plugins()[0]->initialised());
}

} // namespace
} // namespace velkora::host
