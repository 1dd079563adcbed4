#pragma once
// Reading and replacing small files that must be regular files: settings and
// language files. A FIFO, a device or a folder in their place is never opened
// in a way that blocks, never read as endless input, and never replaced by a
// regular file (as root a rename would swap /dev/null for a file). Shared by
// the plug-in and the host core; links Qt Core only.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace velkora
{

// What identifies one version of a file: a change of any of these means the
// file was written or replaced.
struct FileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of what `path` names (links followed), or nothing when it does not exist.
std::optional<FileStamp> StampOf(const QString &path);

struct FileRead {
    enum class State {
        Read,       // `data` holds the whole file
        Missing,    // nothing of that name (or a link to nothing)
        NotRegular, // a FIFO, device, socket or folder: not opened for reading
        TooLarge,   // larger than the limit given
        Failed,     // `reason` says why
    };
    State state = State::Missing;
    QByteArray data;
    QString reason;
    FileStamp stamp;
};

// Opens without blocking (O_NONBLOCK) and checks the opened file itself, so a
// FIFO put in place between a check and the open still does not block.
FileRead ReadRegularFile(const QString &path, int64_t maxSize);

struct FileWrite {
    enum class State { Written, NotRegular, NoFolder, Failed };
    State state = State::Failed;
    QString reason;
};

// Replaces the file atomically with `data`: a temporary beside it, flushed and
// checked for its full size before the rename, so a full disk or a size limit
// leaves the old file. A link is followed and its target replaced (the link
// stays); a link to nothing, a FIFO, a device or a folder is refused and left
// as it is.
FileWrite WriteRegularFile(const QString &path, const QByteArray &data);

// An advisory lock (flock) on `lockPath`, created when missing. The kernel
// drops the lock with its owner, so a lock file left by a killed process (or
// an empty one) is taken at once; only a live holder makes it wait, and then
// for at most `patience`, after which the work goes on unlocked rather than
// hang. A lock file that is not a regular file is not used.
class FileLock
{
  public:
    // The lock file of `path`: "<path>.flock". Not "<path>.lock": that is where
    // QSettings (QLockFile) keeps a PID, and it waits 30 s on a file of that
    // name that holds none, as ours would.
    static QString PathFor(const QString &path);
    enum class Mode { Shared, Exclusive };
    FileLock(const QString &lockPath, Mode mode,
             std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace velkora
