#include "pluginloader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velkora::host
{
namespace
{

TEST(PluginLoader, RefusesWhatIsNoPlugin)
{
    QString error;
    EXPECT_EQ(Plugin::load(HOST_TEST_INCOMPLETE_PLUGIN, &error), nullptr);
    EXPECT_TRUE(error.contains("GSTUserPluginState")) << error.toStdString();

    EXPECT_EQ(Plugin::load("/nonexistent/libnothing.so", &error), nullptr);
    EXPECT_TRUE(error.contains("cannot be loaded")) << error.toStdString();

    QTemporaryDir dir;
    QFile fake(dir.filePath("libfake.so"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not an ELF file");
    fake.close();
    PluginManager manager;
    const QStringList refused = manager.loadFolder(dir.path());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("libfake.so"));
    EXPECT_TRUE(manager.plugins().empty());
    EXPECT_FALSE(manager.doubleClick("Velkora", "VelkoraPaneleditor"));
}

} // namespace
} // namespace velkora::host
