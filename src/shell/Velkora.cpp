// The six exports: thin wrappers over the registry and globInfos. None lets an
// exception reach the host, and none does anything without a QApplication.
#include <gst/plugin.h>

#include <QApplication>

#include <cstring>

#include "editor/textEdit.h"
#include "shell/formVerwaltung.h"
#include "shell/globInfos.h"

using namespace velkora;

namespace {

// Whatever `f` throws ends here as a warning and the caller goes on with its next statement. The
// exports wrap their whole work in it; the autostart loops wrap each entry, so one failure costs
// only that entry.
template <class F> void Shielded(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("Velkora: %s", e.what());
    } catch (...) {
        qWarning("Velkora: unexpected failure");
    }
}

// The cast gives null both when no application object exists and when it is a plain
// QCoreApplication, which cannot show widgets.
bool HaveApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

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

// True from a completed InitGlobInfos until Exit begins. If InitGlobInfos throws it stays false,
// and Exit, Dispatch and the execute export then do nothing.
bool gInitialised = false;

void Init(GstHostCallback callback)
{
    InitGlobInfos("Velkora", callback);
    gInitialised = true;
    TGSTCommon &channel = Channel();
    // The second argument is the id that Dispatch compares with its `item`. Change an id in both
    // places, or a double click on the entry opens nothing.
    channel.AddItem("", "Velkoraroot", PluginName, 1);
    channel.AddItem("Velkoraroot", "VelkoraPaneleditor", "Panel Editor", 2);
    channel.AddItem("Velkoraroot", "VelkoraVieweditor", "View Editor", 2);
    channel.AddItem("Velkoraroot", "VelkoraTexteditor", "Text Editor", 2);
    channel.AddItem("Velkoraroot", "VelkoraOptionen", "Optionen", 2);
    // Autostart begins with empty lists, so OpenEditor with `forceNew` false creates a window for
    // each kind instead of raising an old one.
    FreeEditors();
    for (const AutoStart &a : kAutoStarts) {
        // A value that cannot be read opens nothing, and the other editors
        // still start.
        Shielded([&] {
            SettingsFile &settings = Settings();
            if (settings.ValueExists(a.readName) && settings.ReadString(a.readName) == "true")
                OpenEditor(a.kind, false);
        });
    }
}

void Exit()
{
    if (!gInitialised)
        return;
    // Cleared before the work, so a second Exit, or an event arriving during the shutdown, returns
    // at once.
    gInitialised = false;
    for (const AutoStart &a : kAutoStarts) {
        Shielded([&] {
            // Must run before FreeEditors: once the lists are empty, each value would be written
            // as "false" and no editor would start next time.
            Settings().WriteString(a.writeName, EditorList(a.kind).empty() ? "false" : "true");
        });
    }
    // Text, View, Panel above; the registry's own order here.
    FreeEditors();
    DoneGlobInfos();
}

void Dispatch(const char *plugin, const char *event, const char *item)
{
    // The null checks come first because the comparisons below read all three strings.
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

} // namespace

extern "C" {

GST_EXPORT int32_t GST_STDCALL GSTUserPluginInit(GstHostCallback callback)
{
    if (HaveApplication())
        Shielded([&] { Init(callback); });
    // Returned even when Init failed or was skipped; the host learns of a failure only through the
    // missing effects.
    return 0;
}

GST_EXPORT void GST_STDCALL GSTUserPluginExit(int32_t)
{
    if (HaveApplication())
        Shielded([] { Exit(); });
}

GST_EXPORT int32_t GST_STDCALL GSTUserPluginDispatcher(int32_t, const char *plugin,
                                                       const char *event, const char *item)
{
    if (HaveApplication())
        Shielded([&] { Dispatch(plugin, event, item); });
    return 0;
}

GST_EXPORT int32_t GSTUserPluginExecute(void)
{
    if (HaveApplication() && gInitialised)
        Shielded([] { ShowOptions(); });
    return 0;
}

GST_EXPORT int32_t GSTUserPluginState(void)
{
    TGSTCommon *channel = ChannelIfAny();
    return channel ? channel->Busy : 0;
}

GST_EXPORT const char *GSTUserPluginName(void)
{
    // The pointer leads into PluginName's own buffer, so the caller must not free or change it.
    return PluginName.c_str();
}
}
