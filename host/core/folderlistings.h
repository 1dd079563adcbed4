#pragma once
#include <QHash>
#include <QString>

namespace velkora::host
{

// Finds names in folders without regard to letter case, as ResolveScriptEntry
// does, but lists each folder once and keeps the listing until the folder
// changes: a project folder of many files is read once, not once for every
// include looked for in it.
class FolderListings
{
  public:
    // As ResolveScriptEntry and ResolveScriptPath.
    QString resolveEntry(const QString &baseDir, const QString &name);
    QString resolveFile(const QString &baseDir, const QString &name);
    void clear() { listings_.clear(); }

  private:
    struct Listing {
        qint64 modified = 0, changed = 0, listedAt = 0;
        quint64 device = 0, inode = 0;
        QHash<QString, QString> byFoldedName; // the first entry of each folded name
    };
    // The entry of the folder whose name matches `part` without regard to
    // case, or an empty text.
    QString lookUp(const QString &folder, const QString &part);

    QHash<QString, Listing> listings_;
};

} // namespace velkora::host
