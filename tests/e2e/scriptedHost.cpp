/*
 * Provides the two ends an end-to-end test needs around a plug-in: a host callback that records
 * and answers calls, and a loader for the plug-in library. The callback is a plain function
 * without a context argument, so it finds its ScriptedHost through one file-wide pointer, set by
 * the constructor and cleared by the destructor. Receive records a call first, then tries the
 * handler, the answer table and the built-in escaping, in that order, and leaves the reply
 * untouched when none applies.
 */
#include "scriptedHost.h"

#include <QString>

#include <dlfcn.h>

namespace velkora::testhost
{
namespace
{

// Not owned. A second host built while the first lives takes over the calls, and destroying it
// leaves null here, not the first host.
ScriptedHost *gCurrent = nullptr;

std::string FromWide(const GstWideChar *s)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(s), qsizetype(gst_wstr_len(s)))
        .toStdString();
}

void SetString(GstVariant *v, const std::string &utf8)
{
    // Must outlive the call below, because utf16() points into this string's own buffer.
    QString q = QString::fromStdString(utf8);
    gst_variant_set_string(v, reinterpret_cast<const GstWideChar *>(q.utf16()), uint32_t(q.size()));
}

void GST_STDCALL Trampoline(GstVariant *reply, const GstWideChar *category,
                            const GstWideChar *command, GstVariant *extra)
{
    if (gCurrent)
        gCurrent->Receive(reply, category, command, extra);
}

} // namespace

std::string HostEscape(const std::string &text)
{
    std::string out;
    for (char c : text) {
        // "#" is escaped as well, so a literal "#58" becomes "#3558" and decodes back to "#58"
        // instead of ":".
        if (c == '#')
            out += "#35";
        else if (c == ':')
            out += "#58";
        else
            out.push_back(c);
    }
    return out;
}

std::string HostUnescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Near the end compare() sees fewer than three characters, so a trailing "#5" is copied as
        // it stands. Decoded output is not scanned again.
        if (text.compare(i, 3, "#58") == 0) {
            out.push_back(':');
            i += 2;
        } else if (text.compare(i, 3, "#35") == 0) {
            out.push_back('#');
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

ScriptedHost::ScriptedHost()
{
    gCurrent = this;
}

ScriptedHost::~ScriptedHost()
{
    if (gCurrent == this)
        gCurrent = nullptr;
}

GstHostCallback ScriptedHost::Callback()
{
    return &Trampoline;
}

ScriptedHost *ScriptedHost::Current()
{
    return gCurrent;
}

void ScriptedHost::Answer(const std::string &category, const std::string &command,
                          HostAnswer answer)
{
    answers_[{category, command}] = std::move(answer);
}

void ScriptedHost::SetSetting(const std::string &name, const std::string &value)
{
    Answer("builder", "get:" + name, HostAnswer::String(value));
}

std::vector<std::string> ScriptedHost::Commands(const std::string &category) const
{
    std::vector<std::string> out;
    for (const HostCall &c : calls)
        if (c.category == category)
            out.push_back(c.command.value_or(std::string()));
    return out;
}

void ScriptedHost::Receive(GstVariant *reply, const GstWideChar *category,
                           const GstWideChar *command, GstVariant *extra)
{
    HostCall call{FromWide(category), command ? std::optional(FromWide(command)) : std::nullopt};
    // Stores a copy, so the handler may call back in and grow the list without invalidating the
    // call it was given.
    calls.push_back(call);
    if (answerNothing)
        return;
    if (handler && handler(call, reply, extra))
        return;
    auto it = answers_.find({call.category, call.command.value_or(std::string())});
    if (it != answers_.end()) {
        const HostAnswer &a = it->second;
        switch (a.type) {
        // Leaves the reply alone, yet the entry still counts as found and keeps the built-in
        // escaping below from answering.
        case HostAnswer::Type::Empty:
            break;
        case HostAnswer::Type::String:
            SetString(reply, a.text);
            break;
        case HostAnswer::Type::Bool:
            gst_variant_set_bool(reply, a.truth);
            break;
        case HostAnswer::Type::Int:
            gst_variant_set_int(reply, a.number);
            break;
        }
        return;
    }
    if (call.category == "text:encode")
        SetString(reply, HostEscape(call.command.value_or(std::string())));
    else if (call.category == "text:decode")
        SetString(reply, HostUnescape(call.command.value_or(std::string())));
}

LoadedPlugin::LoadedPlugin(const std::string &path)
{
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char *e = dlerror();
        error_ = e ? e : "dlopen failed";
        return;
    }
    auto resolve = [&](const char *symbol) {
        void *p = dlsym(handle_, symbol);
        // Gathers every missing export into one text, joined by "; ", and leaves the library open;
        // ok() is false because that pointer is null.
        if (!p)
            error_ += std::string(error_.empty() ? "" : "; ") + "missing export " + symbol;
        return p;
    };
    init = reinterpret_cast<GstPluginInitFn>(resolve("GSTUserPluginInit"));
    exit = reinterpret_cast<GstPluginExitFn>(resolve("GSTUserPluginExit"));
    dispatcher = reinterpret_cast<GstPluginDispatcherFn>(resolve("GSTUserPluginDispatcher"));
    execute = reinterpret_cast<GstPluginExecuteFn>(resolve("GSTUserPluginExecute"));
    state = reinterpret_cast<GstPluginStateFn>(resolve("GSTUserPluginState"));
    name = reinterpret_cast<GstPluginNameFn>(resolve("GSTUserPluginName"));
}

LoadedPlugin::~LoadedPlugin()
{
    Unload();
}

void LoadedPlugin::Unload()
{
    if (handle_)
        dlclose(handle_);
    // Cleared so that the destructor does not close the library again after an explicit Unload().
    handle_ = nullptr;
    init = nullptr;
    exit = nullptr;
    dispatcher = nullptr;
    execute = nullptr;
    state = nullptr;
    name = nullptr;
}

} // namespace velkora::testhost
