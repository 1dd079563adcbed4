// A host without a QApplication: every export answers 0 and does nothing.
// Runs with GoogleTest's own main, so no QApplication exists here.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "scriptedHost.h"

using namespace velkora::testhost;

TEST(NoApplication, ExportsDoNothing)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ScriptedHost host;
    LoadedPlugin p(VELKORA_PLUGIN_PATH);
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p.init(ScriptedHost::Callback()), 0);
    EXPECT_EQ(p.dispatcher(0, "Velkora", "tools:tree:dblclick", "VelkoraTexteditor"), 0);
    EXPECT_EQ(p.execute(), 0);
    EXPECT_EQ(p.state(), 0);
    EXPECT_STREQ(p.name(), "");
    p.exit(0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(QDir(config.path()).isEmpty()) << "no settings written";
}
