#include "shell/pluginEntry.h"

#include "controls/qtDialogs.h"
#include "platform/globInfos.h"
#include "shell/formVerwaltung.h"

#include <QtGlobal>

#include <cstring>
#include <exception>

namespace velkora
{
namespace
{

struct AutoStart {
    ObjectKind kind;
    const char *readName;
    const char *writeName;
};

// Read and written under different spellings; the settings compare names
// without regard to case, so each pair names one value.
constexpr AutoStart kAutoStarts[] = {
    {ObjectKind::Text, "TexteditorAutostart", "TexteditorAutoStart"},
    {ObjectKind::View, "VieweditorAutostart", "VieweditorAutoStart"},
    {ObjectKind::Panel, "PaneleditorAutostart", "PaneleditorAutoStart"},
};

bool gInitialised = false;

// A settings value that cannot be read or written costs only its own step.
template <class F> void Step(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("Velkora: %s", e.what());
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
    channel.AddItem("Velkoraroot", "VelkoraPaneleditor", "Panel Editor", 2);
    channel.AddItem("Velkoraroot", "VelkoraVieweditor", "View Editor", 2);
    channel.AddItem("Velkoraroot", "VelkoraTexteditor", "Text Editor", 2);
    channel.AddItem("Velkoraroot", "VelkoraOptionen", "Optionen", 2);
    FreeEditors();
    for (const AutoStart &a : kAutoStarts) {
        Step([&] {
            SettingsFile &settings = Settings();
            if (settings.ValueExists(a.readName) && settings.ReadString(a.readName) == "true")
                OpenEditor(a.kind, false);
        });
    }
}

void PluginExit()
{
    if (!gInitialised)
        return;
    gInitialised = false;
    for (const AutoStart &a : kAutoStarts)
        Step([&] {
            Settings().WriteString(a.writeName, EditorList(a.kind).empty() ? "false" : "true");
        });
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
    if (PluginName != plugin || std::strcmp(event, "tools:tree:dblclick") != 0)
        return;
    if (std::strcmp(item, "VelkoraPaneleditor") == 0)
        OpenEditor(ObjectKind::Panel, false);
    else if (std::strcmp(item, "VelkoraVieweditor") == 0)
        OpenEditor(ObjectKind::View, false);
    else if (std::strcmp(item, "VelkoraTexteditor") == 0)
        OpenEditor(ObjectKind::Text, false);
    else if (std::strcmp(item, "VelkoraOptionen") == 0)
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
