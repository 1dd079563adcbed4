#pragma once
// A scripted stand-in for the host, for end-to-end tests and the probe: it
// loads a plug-in library with dlopen and resolves its six exports, exactly as
// a host does, hands it a callback that records every call and answers from a
// table (or a handler), and escapes texts the host's way (":" as "#58", "#" as
// "#35"). Texts here are UTF-8.
#include <gst/plugin.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkora::testhost
{

struct HostCall {
    std::string category;
    std::optional<std::string> command; // nullopt for a null command
};

// One answer of the table.
struct HostAnswer {
    enum class Type { Empty, String, Bool, Int } type = Type::Empty;
    std::string text;
    bool truth = false;
    int32_t number = 0;

    static HostAnswer String(std::string s) { return {Type::String, std::move(s), false, 0}; }
    static HostAnswer Bool(bool b) { return {Type::Bool, {}, b, 0}; }
    static HostAnswer Int(int32_t i) { return {Type::Int, {}, false, i}; }
};

std::string HostEscape(const std::string &text);
std::string HostUnescape(const std::string &text);

class ScriptedHost
{
  public:
    // Becomes the host that Callback() talks to (one at a time).
    ScriptedHost();
    ~ScriptedHost();
    ScriptedHost(const ScriptedHost &) = delete;
    ScriptedHost &operator=(const ScriptedHost &) = delete;

    static GstHostCallback Callback();
    static ScriptedHost *Current();

    // Answers `command` of `category`.
    void Answer(const std::string &category, const std::string &command, HostAnswer answer);
    // A host setting, as "builder" "get:<name>" reads it.
    void SetSetting(const std::string &name, const std::string &value);

    // Runs first for every call; returns true when it has answered (it may
    // fill reply and extra).
    std::function<bool(const HostCall &, GstVariant *reply, GstVariant *extra)> handler;
    // When set, every call is recorded and nothing is answered.
    bool answerNothing = false;

    std::vector<HostCall> calls;
    // The commands of one category, in order ("" for a null command).
    std::vector<std::string> Commands(const std::string &category) const;

    void Receive(GstVariant *reply, const GstWideChar *category, const GstWideChar *command,
                 GstVariant *extra);

  private:
    std::map<std::pair<std::string, std::string>, HostAnswer> answers_;
};

// A plug-in library loaded with dlopen, its six exports resolved with dlsym.
class LoadedPlugin
{
  public:
    explicit LoadedPlugin(const std::string &path);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin &) = delete;
    LoadedPlugin &operator=(const LoadedPlugin &) = delete;

    bool ok() const { return handle_ && init && exit && dispatcher && execute && state && name; }
    const std::string &error() const { return error_; }
    // dlclose; the exports are unusable afterwards.
    void Unload();

    GstPluginInitFn init = nullptr;
    GstPluginExitFn exit = nullptr;
    GstPluginDispatcherFn dispatcher = nullptr;
    GstPluginExecuteFn execute = nullptr;
    GstPluginStateFn state = nullptr;
    GstPluginNameFn name = nullptr;

  private:
    void *handle_ = nullptr;
    std::string error_;
};

} // namespace velkora::testhost
