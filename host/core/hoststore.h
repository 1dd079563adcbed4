#pragma once
// The host's own settings file, gst-builder.conf in the configuration folder
// of "GST-Builder", with the sections [builder], [window], [session] and
// [recent]. Its text is the INI form that earlier versions wrote through
// QSettings (Qt's own code still reads and writes that form here, values such
// as @ByteArray(...) and @Rect(...) included), but the file itself is handled
// here:
//
// - only a regular file, or a link to one, is read or replaced; a device, FIFO
//   or folder in its place is never opened in a way that blocks and never
//   replaced, and what is set then lives in memory until the host ends;
// - a write reads the file, changes only the keys it sets or removes, and
//   replaces the file, holding a lock (gst-builder.conf.flock) the whole
//   time, so keys that other processes store meanwhile are kept;
// - the lock is the kernel's (flock): one left by a killed process is taken at
//   once, and QSettings' gst-builder.conf.lock, which an earlier version may
//   have left empty, is not used at all.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace velkora::host
{

class HostStore
{
  public:
    // The file the host uses: $XDG_CONFIG_HOME/GST-Builder/gst-builder.conf
    // (~/.config when the variable is unset).
    HostStore();
    explicit HostStore(QString path);

    static QString DefaultPath();
    const QString &path() const { return path_; }

    // Keys are "section/name" ("window/geometry").
    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const;
    QVariantMap values() const;

    // Stores `changes` (a null QVariant removes its key) and keeps every other
    // key as the file has it. On failure the changes are kept in memory for
    // this file, later reads see them, `error` says why, and false is returned.
    bool setValues(const QVariantMap &changes, QString *error = nullptr);
    bool setValue(const QString &key, const QVariant &value, QString *error = nullptr);

  private:
    QString path_;
};

} // namespace velkora::host
