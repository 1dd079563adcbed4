// Two processes writing settings at once keep every value: their own last
// ones and those neither touched.
#include "hoststore.h"
#include "platform/settingsFile.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velkora
{
namespace
{

// Each writer's count. The host's file goes through Qt's INI code on every
// write, which is slower.
constexpr int kPluginWrites = 3000;
constexpr int kHostWrites = 1500;

// Starts both writers, then waits for both: a hang ends in the test's timeout.
void RunTwoWriters(const char *mode, const QString &path, int writes)
{
    QProcess writers[2];
    const char *names[2] = {"WriterA", "WriterB"};
    for (int i = 0; i < 2; ++i) {
        writers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writers[i].start(QStringLiteral(SETTINGS_WRITER),
                         {mode, path, names[i], QString::number(writes)});
    }
    for (QProcess &w : writers) {
        ASSERT_TRUE(w.waitForFinished(-1));
        EXPECT_EQ(w.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(w.exitCode(), 0);
    }
}

TEST(SettingsConcurrency, ThePluginsFileKeepsEveryValueOfTwoWriters)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("Velkora.reg").toStdString();
    SettingsFile file(path, SettingsFile::DefaultKey);
    file.WriteString("Seed", "kept");
    file.WriteInteger("CharCase", 2);
    RunTwoWriters("plugin", QString::fromStdString(path), kPluginWrites);
    EXPECT_EQ(file.ReadInteger("WriterA"), kPluginWrites);
    EXPECT_EQ(file.ReadInteger("WriterB"), kPluginWrites);
    EXPECT_EQ(file.ReadString("Seed"), "kept");
    EXPECT_EQ(file.ReadInteger("CharCase"), 2);
}

TEST(SettingsConcurrency, TheHostsFileKeepsEveryValueOfTwoWriters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gst-builder.conf");
    host::HostStore store(path);
    ASSERT_TRUE(store.setValues(
        {{"builder/seed", "kept"}, {"window/geometry", QByteArray("\x01\x02\xFF", 3)}}));
    RunTwoWriters("host", path, kHostWrites);
    const QVariantMap values = store.values();
    EXPECT_EQ(values.value("session/WriterA").toInt(), kHostWrites);
    EXPECT_EQ(values.value("session/WriterB").toInt(), kHostWrites);
    EXPECT_EQ(values.value("builder/seed").toString(), "kept");
    EXPECT_EQ(values.value("window/geometry").toByteArray(), QByteArray("\x01\x02\xFF", 3));
}

} // namespace
} // namespace velkora
