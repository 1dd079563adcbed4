/*
 * Finds files and folders by names whose letter case or slashes may differ from those on disk. A
 * path is walked part by part; a part that does not exist as written is looked up, case-folded, in
 * a listing of its folder. Listings are kept between calls and reused while the folder's times and
 * identity are unchanged.
 */
#include "folderlistings.h"

#include "scriptfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>

#include <sys/stat.h>

namespace velkora::host
{

namespace
{
qint64 Nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A folder changed within this time of its listing may change again under
// the same time stamp (file times follow a coarse clock), so such a listing
// is not kept.
constexpr qint64 kRacyNs = 100 * 1000000;
} // namespace

QString FolderListings::lookUp(const QString &folder, const QString &part)
{
    struct stat st = {};
    // A folder that is gone or is no longer a directory also loses its kept listing.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        listings_.remove(folder);
        return {};
    }
    auto it = listings_.find(folder);
    // A folder modified at 10.00 s and listed at 10.05 s is listed again at the next lookup;
    // listed at 10.20 s, it can be reused.
    const bool fresh = it != listings_.end() && it->modified == Nanoseconds(st.st_mtim) &&
                       it->changed == Nanoseconds(st.st_ctim) && it->device == st.st_dev &&
                       it->inode == st.st_ino && it->listedAt - it->modified > kRacyNs;
    if (!fresh) {
        timespec now = {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        Listing listing;
        // These times were read before the entries are, so a change during the listing shows as a
        // newer time at the next lookup instead of being missed.
        listing.modified = Nanoseconds(st.st_mtim);
        listing.changed = Nanoseconds(st.st_ctim);
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.listedAt = Nanoseconds(now);
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
        listing.byFoldedName.reserve(entries.size());
        for (const QString &entry : entries)
            listing.byFoldedName.insert(entry.toCaseFolded(), entry); // keeps the first
        it = listings_.insert(folder, std::move(listing));
    }
    return it->byFoldedName.value(part.toCaseFolded());
}

QString FolderListings::resolveEntry(const QString &baseDir, const QString &name)
{
    QString written = name.trimmed();
    written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (written.isEmpty())
        return {};
    // An absolute name starts from the root and ignores baseDir.
    const bool absolute = written.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QDir(baseDir).absolutePath();
    const QStringList parts = written.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QDir dir(current);
        QString next = dir.filePath(part);
        // The exact spelling wins and needs no listing. For "Maps\A.wdl" in a folder holding
        // "maps", "Maps" is replaced by "maps" before "A.wdl" is tried.
        if (part != QLatin1String(".") && part != QLatin1String("..") && !QFileInfo::exists(next)) {
            // The cleaned path lets "/game/x/.." and "/game" share one listing.
            const QString entry = lookUp(QDir::cleanPath(current), part);
            if (entry.isEmpty())
                return {};
            next = dir.filePath(entry);
        }
        current = next;
    }
    // A listing can name a dangling link, so the result is checked once more.
    if (!QFileInfo::exists(current))
        return {};
    return NormalizedPath(current);
}

QString FolderListings::resolveFile(const QString &baseDir, const QString &name)
{
    const QString entry = resolveEntry(baseDir, name);
    // An unresolved name arrives as an empty path, which is not a file, and so stays empty.
    return QFileInfo(entry).isFile() ? entry : QString();
}

} // namespace velkora::host
