#include "shell/pluginEntry.h"

#include "controls/qtDialogs.h"
#include "editor/editorKind.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/vocabulary.h"
#include "shell/editorRegistry.h"
#include "windows/editorWindow.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <exception>

namespace velkora
{
namespace
{

bool gInitialised = false;

// A settings value that cannot be read or written costs only its own step.
template <class F> void Step(F &&f)
{
    // Exceptions not derived from std::exception pass through to the caller. The inner catch keeps
    // a failing Debug from stopping the steps that follow.
    try {
        f();
    } catch (const std::exception &e) {
        LogText(std::string("Velkora: ") + e.what());
        if (TGSTCommon *channel = ChannelIfAny()) {
            try {
                channel->Debug(e.what());
            } catch (...) {
            }
        }
    }
}

} // namespace

bool PluginInitialised()
{
    return gInitialised;
}

void PluginInit(GstHostCallback callback)
{
    UseQtDialogs();
    InitGlobInfos("Velkora", callback);
    gInitialised = true;
    TGSTCommon &channel = Channel();
    channel.AddItem("", "Velkoraroot", PluginName, 1);
    for (const ObjectKind kind : ToolOrder)
        channel.AddItem("Velkoraroot", Traits(kind).toolItem, LangString(KindOf(kind).ToolLabel()),
                        2);
    channel.AddItem("Velkoraroot", "VelkoraOptionen", LangString(texts::ToolOptions), 2);
    FreeEditors();
    for (const ObjectKind kind : ReopenOrder) {
        Step([&] {
            SettingsFile &settings = Settings();
            const char *name = Traits(kind).autostartReadName;
            if (settings.ValueExists(name) && settings.ReadString(name) == "true")
                OpenEditor(kind, false);
        });
    }
}

void PluginExit()
{
    if (!gInitialised)
        return;
    gInitialised = false;
    for (const ObjectKind kind : ReopenOrder)
        Step([&] {
            Settings().WriteString(Traits(kind).autostartWriteName,
                                   EditorList(kind).empty() ? "false" : "true");
        });
    // Nobody settled these (a host that did not ask, a run from the command
    // line): they are dropped, and said so where such a run is watched.
    std::string dropped;
    for (TfrmEditor *editor : UnwrittenEditors())
        dropped += (dropped.empty() ? "" : "; ") + editor->UnwrittenDescription();
    if (!dropped.empty()) {
        const QString line = ToQString(LangFormat(texts::EditorUnwrittenDropped, {dropped}));
        std::fputs(line.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
    }
    FreeEditors();
    try {
        DoneGlobInfos();
    } catch (...) {
        dialogs().CloseNotices();
        throw;
    }
    dialogs().CloseNotices();
}

void PluginDispatch(const char *plugin, const char *event, const char *item)
{
    if (!gInitialised || !plugin || !event || !item)
        return;
    if (PluginName != plugin)
        return;
    // gst-builder's own event: another program changed a script it watches.
    if (std::strcmp(event, "script:changed") == 0) {
        ScriptChangedOnDisk(item);
        return;
    }
    // Typing (or an undo) in a script's editor control, once the user paused.
    if (std::strcmp(event, "script:edited") == 0) {
        ScriptEditedInHost(item);
        return;
    }
    // The host is about to quit and asks once for everything unsaved: each
    // editor with unwritten edits is named through the callback ("unwritten"),
    // then the host's answer comes as "host:quit:write" (editors that could
    // not be written are named again) or "host:quit:discard".
    if (std::strcmp(event, "host:quit:ask") == 0) {
        for (TfrmEditor *editor : UnwrittenEditors())
            Channel().Call("unwritten", editor->UnwrittenDescription());
        return;
    }
    if (std::strcmp(event, "host:quit:write") == 0) {
        for (TfrmEditor *editor : WriteUnwrittenEditors())
            Channel().Call("unwritten", editor->UnwrittenDescription());
        return;
    }
    if (std::strcmp(event, "host:quit:discard") == 0) {
        DiscardUnwrittenEditors();
        return;
    }
    if (std::strcmp(event, "tools:tree:dblclick") != 0)
        return;
    for (const ObjectKind kind : AllKinds)
        if (std::strcmp(item, Traits(kind).toolItem) == 0) {
            OpenEditor(kind, false);
            return;
        }
    if (std::strcmp(item, "VelkoraOptionen") == 0)
        ShowOptions();
}

void PluginExecute()
{
    if (gInitialised)
        ShowOptions();
}

int32_t PluginState()
{
    TGSTCommon *channel = ChannelIfAny();
    return channel ? channel->Busy : 0;
}

} // namespace velkora
