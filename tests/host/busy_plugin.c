/* A plug-in whose busy state its own command switches: on, then off again. */
#include <gst/plugin.h>

/* Stays 0 until the first GSTUserPluginExecute call, so GSTUserPluginState answers 0 after
   loading, 1 after one run and 0 again after two. */
static int32_t busy = 0;

GST_EXPORT int32_t GST_STDCALL GSTUserPluginInit(GstHostCallback callback)
{
    (void)callback;
    return 0;
}
GST_EXPORT void GST_STDCALL GSTUserPluginExit(int32_t reserved)
{
    (void)reserved;
}
GST_EXPORT int32_t GST_STDCALL GSTUserPluginDispatcher(int32_t reserved, const char *plugin,
                                                       const char *event, const char *item)
{
    (void)reserved, (void)plugin, (void)event, (void)item;
    return 0;
}
GST_EXPORT int32_t GSTUserPluginExecute(void)
{
    /* Logical not, so the state reported is exactly 0 or 1. */
    busy = !busy;
    return 0;
}
GST_EXPORT int32_t GSTUserPluginState(void)
{
    return busy;
}
GST_EXPORT const char *GSTUserPluginName(void)
{
    return "Busy";
}
