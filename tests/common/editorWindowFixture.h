#pragma once
// An editor window over a script of the test's own in a temporary project,
// with the plug-in started on a host core and the dialogs scripted: the
// set-up the window tests share.
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"
#include "windows/editorWindow.h"

#include <editorcontrol.h>
#include <host.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora::test
{

class EditorWindowTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        w.reset();
        DoneGlobInfos();
        EXPECT_EQ(dialogs.Count("error"), 0);
    }

    // Writes `content` into `file` of the project.
    void WriteFile(const char *file, const std::string &content)
    {
        ASSERT_TRUE(dir.isValid());
        QFile out(dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content.data(), qint64(content.size()));
    }
    // Writes main.wdl and starts the plug-in with it as the active script.
    void StartWith(const std::string &script)
    {
        ASSERT_NO_FATAL_FAILURE(WriteFile("main.wdl", script));
        ASSERT_NO_FATAL_FAILURE(StartPluginOnHost(host, dir.filePath("main.wdl")));
    }
    // A window of `kind`, shown.
    void Open(ObjectKind kind)
    {
        w = std::make_unique<TfrmEditor>();
        w->Kind = kind;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    std::string Script()
    {
        return host.workspace().control(dir.filePath("main.wdl"))->text().toStdString();
    }

    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmEditor> w;
};

} // namespace velkora::test
