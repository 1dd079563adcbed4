// The six exports, each a guard around pluginEntry. No exception reaches the
// host, and nothing happens without a QApplication (a host always has one).
#include <gst/plugin.h>

#include <QApplication>

#include "platform/hostChannel.h"
#include "platform/dialogs.h"
#include "platform/vocabulary.h"
#include "shell/pluginEntry.h"

using namespace velkora;

namespace
{

// Logging itself may fail (no memory left); nothing gets past here.
template <class F> void Quietly(F &&f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

template <class F> void Shielded(F &&f)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    try {
        f();
    } catch (const std::exception &e) {
        Quietly([&] { LogText(std::string("Velkora: ") + e.what()); });
    } catch (...) {
        Quietly([] { LogText("Velkora: " + LangString(texts::DialogsUnexpected)); });
    }
}

} // namespace

extern "C" {

GST_EXPORT int32_t GST_STDCALL GSTUserPluginInit(GstHostCallback callback)
{
    Shielded([&] { PluginInit(callback); });
    return 0;
}

GST_EXPORT void GST_STDCALL GSTUserPluginExit(int32_t)
{
    Shielded([] { PluginExit(); });
}

GST_EXPORT int32_t GST_STDCALL GSTUserPluginDispatcher(int32_t, const char *plugin,
                                                       const char *event, const char *item)
{
    Shielded([&] { PluginDispatch(plugin, event, item); });
    return 0;
}

GST_EXPORT int32_t GSTUserPluginExecute(void)
{
    Shielded([] { PluginExecute(); });
    return 0;
}

GST_EXPORT int32_t GSTUserPluginState(void)
{
    return PluginState();
}

GST_EXPORT const char *GSTUserPluginName(void)
{
    return PluginName.c_str();
}
}
