#pragma once
#include <gst/plugin.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velkora::host
{

// One loaded plug-in library and its six exports.
class Plugin
{
  public:
    // Loads the library and resolves all six exports; a library that lacks
    // one is refused (null, with a message naming the export in *error).
    static std::unique_ptr<Plugin> load(const QString &path, QString *error);
    ~Plugin(); // calls exit() when init() ran and exit() did not

    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;

    const QString &path() const { return path_; }
    // The name the plug-in reports (read after init()).
    QString name() const;
    bool initialised() const { return initialised_ && !exited_; }

    void init(GstHostCallback callback);
    void exit();
    // Texts cross as Windows-1252 byte strings.
    int32_t dispatch(const QString &plugin, const QString &event, const QString &item);
    int32_t execute();
    int32_t state() const;

  private:
    Plugin() = default;

    QString path_;
    void *handle_ = nullptr;
    GstPluginInitFn init_ = nullptr;
    GstPluginExitFn exit_ = nullptr;
    GstPluginDispatcherFn dispatcher_ = nullptr;
    GstPluginExecuteFn execute_ = nullptr;
    GstPluginStateFn state_ = nullptr;
    GstPluginNameFn name_ = nullptr;
    bool initialised_ = false;
    bool exited_ = false;
};

// The plug-ins of a host, in loading order.
class PluginManager
{
  public:
    ~PluginManager();

    bool loadFile(const QString &path, QString *error);
    // Loads every shared library in the folder; returns a message for each
    // one refused.
    QStringList loadFolder(const QString &folder);
    void initAll(GstHostCallback callback);
    // Sends "tools:tree:dblclick" for the item to the plug-in of that name;
    // false when no such plug-in is loaded.
    bool doubleClick(const QString &plugin, const QString &item);
    bool anyBusy() const;
    // Sends an event with its item to every plug-in that has started.
    void broadcast(const QString &event, const QString &item);
    // Calls every plug-in's exit, last loaded first.
    void exitAll();

    const std::vector<std::unique_ptr<Plugin>> &plugins() const { return plugins_; }

  private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

} // namespace velkora::host
