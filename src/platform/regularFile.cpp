/*
 * Reads, replaces and locks small regular files through POSIX calls and QSaveFile, and reports
 * failures in a result instead of throwing. A read goes from the path to one open descriptor, and
 * its type, size, stamp and data are then all taken from that descriptor. A write first settles
 * which real file the path means, then replaces it as a whole. FileLock stands apart: neither the
 * reader nor the writer takes it, so code that needs both steps undisturbed must hold the lock
 * around them.
 */
#include "platform/regularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora
{
namespace
{

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileStamp StampFrom(const struct stat &st)
{
    FileStamp s;
    s.device = uint64_t(st.st_dev);
    s.inode = uint64_t(st.st_ino);
    s.size = int64_t(st.st_size);
    // Widened to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
    s.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The change time also moves when a program sets the modification time back, so a rewrite of
    // equal size still gives another stamp.
    s.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

} // namespace

// Any stat failure gives nothing, not just a missing name. Folders get a stamp too, which the
// profile reader uses to notice a missing file appearing.
std::optional<FileStamp> StampOf(const QString &path)
{
    struct stat st {
    };
    if (::stat(Native(path).constData(), &st) != 0)
        return std::nullopt;
    return StampFrom(st);
}

FileRead ReadRegularFile(const QString &path, int64_t maxSize)
{
    FileRead result;
    const QByteArray native = Native(path);
    struct stat st {
    };
    if (::stat(native.constData(), &st) != 0) {
        // ENOTDIR means a parent in the path is itself a file, so nothing of that name can exist.
        result.state = errno == ENOENT || errno == ENOTDIR ? FileRead::State::Missing
                                                           : FileRead::State::Failed;
        result.reason = ErrorText(errno);
        return result;
    }
    // Opening some devices already does something (a tape rewinds, a terminal
    // becomes the controlling one); only what looks regular is opened.
    if (!S_ISREG(st.st_mode)) {
        result.state = FileRead::State::NotRegular;
        return result;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // The file can vanish between stat and open, which still counts as missing.
        result.state = errno == ENOENT ? FileRead::State::Missing : FileRead::State::Failed;
        result.reason = ErrorText(errno);
        return result;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Refills `st` from the descriptor, since the path may name another file by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.state = FileRead::State::NotRegular;
        return result;
    }
    // Taken before the first read: if the file changes during the loop, a later StampOf differs
    // and the caller reads again. TooLarge results carry it too.
    result.stamp = StampFrom(st);
    if (st.st_size > maxSize) {
        result.state = FileRead::State::TooLarge;
        return result;
    }
    result.data.reserve(qsizetype(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.state = FileRead::State::Failed;
            result.reason = ErrorText(errno);
            result.data.clear();
            return result;
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (result.data.size() + n > maxSize) {
            // With a limit of 20000, reads of 16384 and 5000 bytes add up to 21384 and end here;
            // exactly 20000 bytes pass.
            result.state = FileRead::State::TooLarge;
            result.data.clear();
            return result;
        }
        result.data.append(buffer, qsizetype(n));
    }
    result.state = FileRead::State::Read;
    return result;
}

FileWrite WriteRegularFile(const QString &path, const QByteArray &data)
{
    // The state starts as Failed, so the returns below that set only `reason` report a failure.
    FileWrite result;
    QString target = path;
    struct stat st {
    };
    // lstat sees the link itself, where stat would already have followed it.
    if (::lstat(Native(path).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (!::realpath(Native(path).constData(), resolved) || ::stat(resolved, &st) != 0 ||
                !S_ISREG(st.st_mode)) {
                result.state = FileWrite::State::NotRegular;
                return result;
            }
            // Saving to the resolved name makes the final rename hit the link's target, not the
            // link.
            target = QFile::decodeName(resolved);
        } else if (!S_ISREG(st.st_mode)) {
            result.state = FileWrite::State::NotRegular;
            return result;
        }
    } else if (errno != ENOENT) {
        result.reason = ErrorText(errno);
        return result;
    }
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath())) {
        result.state = FileWrite::State::NoFolder;
        return result;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        result.reason = file.errorString();
        return result;
    }
    // QSaveFile commits even after its buffer failed to reach the disk (a full
    // disk, a file-size limit), which would replace the old file by a cut one;
    // flushing and checking the size first keeps the old file in that case.
    const qint64 size = data.size();
    if (file.write(data) != size || !file.flush() || file.size() != size) {
        result.reason = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.reason = file.errorString();
        return result;
    }
    result.state = FileWrite::State::Written;
    return result;
}

QString FileLock::PathFor(const QString &path)
{
    return path + QStringLiteral(".flock");
}

// Does not throw: on any failure `fd_` stays -1 and Held() is false.
FileLock::FileLock(const QString &lockPath, Mode mode, std::chrono::milliseconds patience)
{
    const QByteArray native = Native(lockPath);
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | flags, 0644);
    // A folder we may only read still allows a shared lock on an existing file.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(native.constData(), O_RDONLY | flags);
    if (fd < 0)
        return;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, operation) == 0) {
            fd_ = fd;
            return;
        }
        // The deadline is tested after an attempt, so a patience of zero still tries once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
}

// The lock file stays on disk; deleting it could let two processes lock different files under one
// name.
FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

} // namespace velkora
