// Skeleton exports; the spine work replaces them with the registry-backed ones.
#include <gst/plugin.h>

extern "C" {
GST_EXPORT int32_t GST_STDCALL GSTUserPluginInit(GstHostCallback) { return 0; }
GST_EXPORT void GST_STDCALL GSTUserPluginExit(int32_t) {}
GST_EXPORT int32_t GST_STDCALL GSTUserPluginDispatcher(int32_t, const char *, const char *,
                                                       const char *)
{
    return 0;
}
GST_EXPORT int32_t GSTUserPluginExecute(void) { return 0; }
GST_EXPORT int32_t GSTUserPluginState(void) { return 0; }
GST_EXPORT const char *GSTUserPluginName(void) { return ""; }
}
