/*
 * Writes a script into a temporary directory, starts the plugin on a host with it and checks at
 * the end that no error dialog appeared.
 */
#pragma once
// A host core with one small script whose string objects the dialog lists.
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"

#include <host.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace velkora
{

class StringsHostTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile script(dir.filePath("main.wdl"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("string hello = \"Hi\";\r\n"
                     "string World = \"Earth\";\r\n"
                     "string third = \"3\";\r\n"
                     "text title { }\r\n");
        script.close();
        // A fatal failure inside the helper would only leave the helper; the macro ends this
        // set-up too.
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
    }
    void TearDown() override
    {
        // Runs while the host still exists, as the members are destroyed after TearDown.
        DoneGlobInfos();
        EXPECT_EQ(dialogs.Count("error"), 0);
    }

    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
};

} // namespace velkora
