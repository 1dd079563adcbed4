#pragma once
// What the six exports do, as plain functions that tests link directly. They
// may throw; the exports in pluginExports.cpp catch everything.
#include <gst/plugin.h>

#include <cstdint>

namespace velkora
{

// Start-up, the tool items, empty editor lists, then the autostart editors in
// the order Text, View, Panel.
void PluginInit(GstHostCallback callback);
// Records which editors are open, destroys them and shuts the settings down.
// Does nothing unless PluginInit ran.
void PluginExit();
// A tools-tree event; only a double-click on one of our items does anything.
void PluginDispatch(const char *plugin, const char *event, const char *item);
// The Options dialog (after PluginInit only).
void PluginExecute();
// The busy state; 0 while there is no channel.
int32_t PluginState();
bool PluginInitialised();

} // namespace velkora
