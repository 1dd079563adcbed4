/*
 * Finds files by names written with either slash and in any letter case, tells what kind of thing
 * a path names, and reads whole files. ResolvePath walks a name folder by folder, and the
 * existence checks and the reader build on its result. While a FileLookupScope lives, kinds and
 * listings are remembered for all threads under one mutex, so a change on disk may go unseen until
 * the last scope ends.
 */
#include "platform/filePath.h"

#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <stdexcept>

namespace velkora
{

namespace
{

enum class Kind { Missing, File, Directory, Other };

struct Remembered {
    std::atomic<int> scopes{0};
    QMutex mutex;
    QHash<QString, Kind> kinds;
    QHash<QString, QStringList> entries;
};

Remembered &Lookups()
{
    // Made on first use, which the language keeps to one thread, so no caller can meet it
    // unconstructed.
    static Remembered remembered;
    return remembered;
}

Kind KindOf(const QString &path)
{
    Remembered &r = Lookups();
    const bool remember = r.scopes.load() > 0;
    if (remember) {
        const QMutexLocker lock(&r.mutex);
        if (const auto it = r.kinds.constFind(path); it != r.kinds.cend())
            return *it;
    }
    // The disk is asked without holding the mutex, so a slow drive does not hold up other threads.
    // Two of them may look up the same path; the later insert simply replaces the earlier.
    const QFileInfo info(path);
    const Kind kind = !info.exists()  ? Kind::Missing
                      : info.isFile() ? Kind::File
                      : info.isDir()  ? Kind::Directory
                                      : Kind::Other;
    if (remember) {
        const QMutexLocker lock(&r.mutex);
        r.kinds.insert(path, kind);
    }
    return kind;
}

QStringList EntriesOf(const QString &folder)
{
    Remembered &r = Lookups();
    const bool remember = r.scopes.load() > 0;
    if (remember) {
        const QMutexLocker lock(&r.mutex);
        if (const auto it = r.entries.constFind(folder); it != r.entries.cend())
            return *it;
    }
    // Hidden and system entries count too, since a name may mean one of them. The fixed order
    // makes the pick between "A.txt" and "a.TXT" repeatable.
    const QStringList entries =
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    if (remember) {
        const QMutexLocker lock(&r.mutex);
        r.entries.insert(folder, entries);
    }
    return entries;
}

// The entry of `folder` called `component`: as written when it exists,
// otherwise the first (in name order) whose name differs only in case.
// Empty when there is none.
QString MatchComponent(const QString &folder, const QString &component)
{
    const QString exact = folder.isEmpty() ? component : folder + component;
    if (KindOf(exact) != Kind::Missing)
        return component;
    // The listing leaves these two out, so searching it for them could not succeed.
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return QString();
    for (const QString &entry : EntriesOf(folder)) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString ResolvePath(std::string_view name)
{
    QString text = ToQString(name);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.isEmpty())
        return text;

    const bool absolute = text.startsWith(QLatin1Char('/'));
    const QStringList components = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // `folder` always ends in "/" (or is empty for the current folder).
    QString folder = absolute ? QStringLiteral("/") : QString();
    // Below the first component without a match nothing can be looked up, so the rest is taken as
    // written. On a case-sensitive disk with an empty folder "Data", "data\New\a.txt" becomes
    // "Data/New/a.txt".
    bool matching = true;
    for (const QString &component : components) {
        QString piece;
        if (matching) {
            piece = MatchComponent(folder, component);
            if (piece.isEmpty()) {
                matching = false;
                piece = component;
            }
        } else {
            piece = component;
        }
        folder += piece + QLatin1Char('/');
    }
    // The slash added last goes again unless the name itself ended in one; the root "/" stays
    // whole.
    if (folder.size() > 1 && !text.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// Only regular files: opening a FIFO blocks until a writer comes, and a device
// may never end.
bool FileExists(std::string_view name)
{
    return KindOf(ResolvePath(name)) == Kind::File;
}

bool DirectoryExists(std::string_view name)
{
    return KindOf(ResolvePath(name)) == Kind::Directory;
}

bool FileOrDirectoryExists(std::string_view name)
{
    // Devices and FIFOs count here, unlike in the two checks above.
    return !name.empty() && KindOf(ResolvePath(name)) != Kind::Missing;
}

FileLookupScope::FileLookupScope()
{
    ++Lookups().scopes;
}

FileLookupScope::~FileLookupScope()
{
    Remembered &r = Lookups();
    // Nested or overlapping scopes share what is remembered; only the last one to end clears it.
    if (--r.scopes == 0) {
        const QMutexLocker lock(&r.mutex);
        r.kinds.clear();
        r.entries.clear();
    }
}

std::string ReadFileBytes(std::string_view name)
{
    const QString path = ResolvePath(name);
    // This asks the disk, not the remembered kinds. A missing file passes on to open(), whose
    // error text then gives the reason.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        throw std::runtime_error(LangFormat(texts::FilesNotRegular, {std::string(name)}));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(LangFormat(texts::FilesCannotOpen,
                                            {std::string(name), FromQString(file.errorString())}));
    const QByteArray data = file.readAll();
    // readAll() returns what it got even when reading fails midway, so only the error state tells
    // a cut-off file from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(LangFormat(texts::FilesCannotRead,
                                            {std::string(name), FromQString(file.errorString())}));
    // A script saved as UTF-8 with its mark: the plug-in's texts are Windows-1252.
    if (data.startsWith("\xEF\xBB\xBF"))
        return FromQString(QString::fromUtf8(data.constData() + 3, data.size() - 3));
    // Without the mark the bytes are returned unchanged, zero bytes included, because the length
    // is passed along.
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

} // namespace velkora
