#pragma once
// Starts the plug-in's globals against a host core, as the host does at load,
// for tests that drive the plug-in's units through a real host.
#include "platform/pluginState.h"

#include <host.h>

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>

namespace velkora::test
{

// Makes `host` current, opens `script` in it (so it is the active script) and
// starts the globals with no language file and fresh settings.
inline void StartPluginOnHost(host::Host &host, const QString &script)
{
    host.makeCurrent();
    QString error;
    ASSERT_TRUE(host.workspace().openScript(script, &error)) << error.toStdString();
    InitGlobInfos("Velkora", host::Host::callback());
    SetLanguageFilePath("");
    std::remove(Settings().Path().c_str());
}

} // namespace velkora::test
