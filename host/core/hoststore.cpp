#include "hoststore.h"

#include "platform/regularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace velkora::host
{
namespace
{

// The host's settings are a few kilobytes; a far larger file is not ours.
constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

QString Tr(const char *text)
{
    return QCoreApplication::translate("HostStore", text);
}

// What could not be written, per file: a null value stands for a removed key.
QMutex gOverlayMutex;
QHash<QString, QVariantMap> gOverlays;

QVariantMap OverlayOf(const QString &path)
{
    QMutexLocker lock(&gOverlayMutex);
    return gOverlays.value(path);
}

// Where the copies go: a folder in memory where there is one, so that making
// and removing them (and Qt's syncing of what it writes) never waits for a
// disk.
QString CopyTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable()
               ? QStringLiteral("/dev/shm/gst-builder-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/gst-builder-XXXXXX");
}

// Qt's INI code works on files only; it gets a private copy, so it never
// opens, locks or replaces the real file itself. Each copy has a folder of
// its own: Qt keeps what it read of a file by its name, so a name used twice
// could give the first text back for the second.
class IniCopy
{
  public:
    explicit IniCopy(const QByteArray &bytes) : dir_(CopyTemplate())
    {
        if (!dir_.isValid())
            return;
        QFile file(path());
        ok_ = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    }
    bool ok() const { return ok_; }
    QString path() const { return dir_.filePath(QStringLiteral("copy.conf")); }
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

struct Loaded {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

Loaded Load(const QString &path)
{
    Loaded loaded;
    const FileRead read = ReadRegularFile(path, kMaxFileSize);
    switch (read.state) {
    case FileRead::State::Read:
        loaded.bytes = read.data;
        loaded.ok = true;
        break;
    case FileRead::State::Missing:
        loaded.ok = true;
        break;
    case FileRead::State::NotRegular:
        loaded.error = Tr("The settings file %1 is not a regular file (it is a device, a FIFO, a "
                          "folder or a link to nothing), so the settings are not written there.")
                           .arg(path);
        break;
    case FileRead::State::TooLarge:
        loaded.error = Tr("The settings file %1 is larger than %2 bytes, too large to be a "
                          "settings file. Move it away or delete it.")
                           .arg(path)
                           .arg(kMaxFileSize);
        break;
    case FileRead::State::Failed:
        loaded.error = Tr("The settings file %1 cannot be read: %2").arg(path, read.reason);
        break;
    }
    return loaded;
}

// The last text decoded and what it gave: start-up and closing read the same
// file several times, and the copy Qt's code needs costs far more than the read.
QMutex gDecodedMutex;
QByteArray gDecodedBytes;
QVariantMap gDecodedValues;

QVariantMap Decode(const QByteArray &bytes)
{
    QVariantMap values;
    if (bytes.isEmpty())
        return values;
    {
        QMutexLocker lock(&gDecodedMutex);
        if (!gDecodedBytes.isNull() && gDecodedBytes == bytes)
            return gDecodedValues;
    }
    IniCopy copy(bytes);
    if (!copy.ok())
        return values;
    const QSettings ini(copy.path(), QSettings::IniFormat);
    for (const QString &key : ini.allKeys())
        values.insert(key, ini.value(key));
    QMutexLocker lock(&gDecodedMutex);
    gDecodedBytes = bytes;
    gDecodedValues = values;
    return values;
}

// Whether the file holds every change already. The INI text keeps no type
// for a list of one, which reads back as its one string.
bool AlreadyStored(const QVariantMap &stored, const QVariantMap &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const auto found = stored.constFind(it.key());
        if (!it.value().isValid()) {
            if (found != stored.cend())
                return false;
            continue;
        }
        if (found == stored.cend())
            return false;
        if (*found == it.value())
            continue;
        const bool listOfOne = it.value().typeId() == QMetaType::QStringList &&
                               found->typeId() == QMetaType::QString;
        if (!listOfOne || found->toStringList() != it.value().toStringList())
            return false;
    }
    return true;
}

void Apply(QVariantMap &values, const QVariantMap &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isValid())
            values.insert(it.key(), it.value());
        else
            values.remove(it.key());
    }
}

} // namespace

HostStore::HostStore() : HostStore(DefaultPath()) {}

HostStore::HostStore(QString path) : path_(std::move(path)) {}

QString HostStore::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/GST-Builder/gst-builder.conf");
}

QVariantMap HostStore::values() const
{
    QVariantMap values;
    {
        FileLock lock(FileLock::PathFor(path_), FileLock::Mode::Shared);
        const Loaded loaded = Load(path_);
        if (loaded.ok)
            values = Decode(loaded.bytes);
    }
    Apply(values, OverlayOf(path_));
    return values;
}

QVariant HostStore::value(const QString &key, const QVariant &fallback) const
{
    return values().value(key, fallback);
}

bool HostStore::setValue(const QString &key, const QVariant &value, QString *error)
{
    return setValues({{key, value}}, error);
}

bool HostStore::setValues(const QVariantMap &changes, QString *error)
{
    // What an earlier write could not store goes along with this one.
    QVariantMap all = OverlayOf(path_);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        all.insert(it.key(), it.value());
    auto fail = [&](const QString &why) {
        QMutexLocker lock(&gOverlayMutex);
        gOverlays.insert(path_, all);
        if (error)
            *error =
                why + QLatin1Char(' ') + Tr("The settings are kept only until the host closes.");
        return false;
    };

    QDir().mkpath(QFileInfo(path_).absolutePath());
    FileLock lock(FileLock::PathFor(path_), FileLock::Mode::Exclusive);
    const Loaded loaded = Load(path_);
    if (!loaded.ok)
        return fail(loaded.error);
    // Most closes store what is there already (the same window, the same
    // scripts): reading is enough, and nothing goes through the disk.
    if (!loaded.bytes.isEmpty() && AlreadyStored(Decode(loaded.bytes), all) &&
        QFileInfo(path_).isFile()) {
        QMutexLocker overlayLock(&gOverlayMutex);
        gOverlays.remove(path_);
        return true;
    }
    IniCopy copy(loaded.bytes);
    if (!copy.ok())
        return fail(Tr("The settings file %1 cannot be written: no temporary file could be made.")
                        .arg(path_));
    {
        QSettings ini(copy.path(), QSettings::IniFormat);
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.value().isValid())
                ini.setValue(it.key(), it.value());
            else
                ini.remove(it.key());
        }
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return fail(Tr("The settings file %1 cannot be written: its text is not in the INI "
                           "form.")
                            .arg(path_));
    }
    const QByteArray bytes = copy.bytes();
    if (bytes == loaded.bytes && QFileInfo(path_).isFile()) {
        QMutexLocker overlayLock(&gOverlayMutex);
        gOverlays.remove(path_);
        return true;
    }
    const FileWrite written = WriteRegularFile(path_, bytes);
    switch (written.state) {
    case FileWrite::State::Written: {
        QMutexLocker overlayLock(&gOverlayMutex);
        gOverlays.remove(path_);
        return true;
    }
    case FileWrite::State::NotRegular:
        return fail(Tr("The settings file %1 is not a regular file (it is a device, a FIFO, a "
                       "folder or a link to nothing), so the settings are not written there.")
                        .arg(path_));
    case FileWrite::State::NoFolder:
        return fail(Tr("The folder of the settings file %1 cannot be created.").arg(path_));
    case FileWrite::State::Failed:
        break;
    }
    return fail(Tr("The settings file %1 cannot be written: %2").arg(path_, written.reason));
}

} // namespace velkora::host
