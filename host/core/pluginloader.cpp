/*
 * Loads plug-in libraries, binds their exports and passes calls to them while they are running. A
 * library goes through a file check, dlopen and the lookup of its exports before it becomes a
 * Plugin; after that two flags, initialised_ and exited_, decide which calls still reach it.
 * PluginManager keeps the plug-ins in loading order, starts and notifies them in that order and
 * stops them in reverse. A caller loads first and then calls initAll, because events sent to a
 * plug-in that has not started are dropped.
 */
#include "pluginloader.h"

#include "elfcheck.h"
#include "platform/codePage.h"
#include "scriptfile.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace velkora::host
{

std::unique_ptr<Plugin> Plugin::load(const QString &path, QString *error)
{
    // dlopen maps a file cut short all the same, and the host dies of SIGBUS.
    if (QFileInfo::exists(path)) {
        // The check runs only on a path that exists; for an absent one dlopen supplies the error
        // text.
        const QString damage = CheckSharedLibraryFile(path);
        if (!damage.isEmpty()) {
            *error = QStringLiteral("The plug-in \"%1\" is refused: %2.").arg(path, damage);
            return nullptr;
        }
    }
    // RTLD_NODELETE: a plug-in's windows and timers may still be known to the
    // toolkit after exit, so its code stays mapped.
    void *handle =
        dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        *error = QStringLiteral("The plug-in \"%1\" cannot be loaded: %2")
                     .arg(path, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    std::unique_ptr<Plugin> plugin(new Plugin);
    plugin->path_ = path;
    plugin->handle_ = handle;
    const char *missing = nullptr;
    // Only the first missing export is kept for the message. The remaining lookups still run, and
    // the null pointers they may leave are never called, because load then refuses the library.
    const auto resolve = [&](auto &target, const char *symbol) {
        void *address = dlsym(handle, symbol);
        if (!address && !missing)
            missing = symbol;
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(address);
    };
    resolve(plugin->init_, "GSTUserPluginInit");
    resolve(plugin->exit_, "GSTUserPluginExit");
    resolve(plugin->dispatcher_, "GSTUserPluginDispatcher");
    resolve(plugin->execute_, "GSTUserPluginExecute");
    resolve(plugin->state_, "GSTUserPluginState");
    resolve(plugin->name_, "GSTUserPluginName");
    if (missing) {
        *error = QStringLiteral("\"%1\" is not a plug-in: it lacks the export %2.")
                     .arg(path, QString::fromLatin1(missing));
        // Dropping the half-built Plugin runs its destructor, which closes the handle. It does not
        // call exit_, which may be null here, because init() never ran.
        return nullptr;
    }
    return plugin;
}

Plugin::~Plugin()
{
    if (initialised_ && !exited_)
        exit();
    if (handle_)
        dlclose(handle_);
}

QString Plugin::name() const
{
    const char *name = name_ ? name_() : nullptr;
    return name ? velkora::ToQString(name) : QString();
}

void Plugin::init(GstHostCallback callback)
{
    if (initialised_)
        return;
    // The flag is set before the call, so a dispatch that comes back to this plug-in while init_
    // is still running is delivered, and a nested init() returns at once.
    initialised_ = true;
    init_(callback);
}

void Plugin::exit()
{
    if (!initialised_ || exited_)
        return;
    // Set before the call, so a nested exit() does nothing and events arriving during the shutdown
    // are no longer dispatched.
    exited_ = true;
    exit_(0);
}

int32_t Plugin::dispatch(const QString &plugin, const QString &event, const QString &item)
{
    if (!initialised())
        return 0;
    // The locals own the converted bytes; the pointers given to the plug-in are good only until
    // this call returns.
    const std::string p = velkora::FromQString(plugin);
    const std::string e = velkora::FromQString(event);
    const std::string i = velkora::FromQString(item);
    return dispatcher_(0, p.c_str(), e.c_str(), i.c_str());
}

int32_t Plugin::execute()
{
    return initialised() ? execute_() : 0;
}

int32_t Plugin::state() const
{
    return initialised() ? state_() : 0;
}

PluginManager::~PluginManager()
{
    // Exits run here in reverse order; the destructors of the plug-ins then find exited_ set and
    // only close their handles.
    exitAll();
}

bool PluginManager::loadFile(const QString &path, QString *error)
{
    const QString normalized = NormalizedPath(path);
    // A second load of the same path counts as success and adds nothing. dlopen would hand back
    // the library already mapped, and its init would run twice.
    for (const auto &plugin : plugins_)
        if (plugin->path() == normalized)
            return true;
    std::unique_ptr<Plugin> plugin = Plugin::load(normalized, error);
    if (!plugin)
        return false;
    plugins_.push_back(std::move(plugin));
    return true;
}

QStringList PluginManager::loadFolder(const QString &folder)
{
    QStringList refused;
    const QDir dir(folder);
    if (!dir.exists())
        return {QStringLiteral("The plug-in folder \"%1\" does not exist.").arg(folder)};
    const QStringList files =
        dir.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    // A refused file does not stop the others. Sorting by name fixes the loading order, and with
    // it the order of init and exit.
    for (const QString &file : files) {
        QString error;
        if (!loadFile(dir.filePath(file), &error))
            refused << error;
    }
    return refused;
}

void PluginManager::initAll(GstHostCallback callback)
{
    for (const auto &plugin : plugins_)
        plugin->init(callback);
}

bool PluginManager::doubleClick(const QString &plugin, const QString &item)
{
    for (const auto &p : plugins_) {
        if (p->initialised() && p->name() == plugin) {
            p->dispatch(plugin, QStringLiteral("tools:tree:dblclick"), item);
            return true;
        }
    }
    return false;
}

void PluginManager::broadcast(const QString &event, const QString &item)
{
    for (const auto &p : plugins_)
        if (p->initialised())
            p->dispatch(p->name(), event, item);
}

bool PluginManager::anyBusy() const
{
    for (const auto &p : plugins_)
        if (p->state() != 0)
            return true;
    return false;
}

void PluginManager::exitAll()
{
    for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it)
        (*it)->exit();
}

} // namespace velkora::host
