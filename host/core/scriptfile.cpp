/*
 * Turns script bytes into text and back, and puts the result on disk so that the old file stays
 * whole until the new one is complete. ReadScriptFile chooses the decoding by the leading mark and
 * records it in a ScriptFormat; the same format must reach EncodeScript at the save, or the bytes
 * come out differently. WriteScriptFile encodes before it touches the disk, then WriteScriptBytes
 * goes through a temporary file and a rename. Digests are taken over raw bytes, mark included, so
 * one from a read can be compared with one from DigestOfFile. The path functions at the end give
 * names a common form or tell whether two names mean one file.
 */
#include "scriptfile.h"

#include "folderlistings.h"

#include "platform/codePage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::host
{

namespace
{
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Valid sequences become their characters, each other byte kRawByteBase +
// byte. False when the text already holds such a character and bytes that
// are no UTF-8, since a save could not tell them apart.
bool DecodeUtf8(const QByteArray &bytes, QString *text, bool *rawBytes)
{
    // ConvertInitialBom keeps a second mark right after the first as a character instead of
    // dropping it, so a save can write it back. Stateless makes a sequence cut off at the end an
    // error rather than input held for a next call.
    QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                      QStringConverter::Flag::Stateless);
    QString decoded = strict(bytes);
    if (!strict.hasError()) {
        *text = std::move(decoded);
        *rawBytes = false;
        return true;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    bool raw = false, lookalike = false;
    // Reached only when strict decoding failed. For the bytes 41 E9 42, E9 asks for two more bytes
    // but only one is left, so the text becomes "A", U+F7E9, "B".
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0, least = 0;
        // C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF. These and
        // stray continuation bytes leave length at 0 and so count as invalid.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07, least = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        // The bit patterns alone let through E0 80 80, which gives 0 and is below the 0x800 a
        // three-byte form must reach, and ED A0 80, which gives the surrogate D800.
        valid = valid && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        // Only this one byte is passed over; the next is tried as a new start, so a good character
        // behind a broken lead byte is still decoded.
        if (!valid) {
            out += QChar(char16_t(kRawByteBase + b));
            raw = true;
            ++i;
            continue;
        }
        // ASCII never becomes a raw byte, so only U+F780 to U+F7FF can be mistaken for one.
        if (c >= kRawByteBase + 0x80u && c <= kRawByteBase + 0xFFu)
            lookalike = true;
        out += QString::fromUcs4(&c, 1);
        i += length;
    }
    *text = out;
    *rawBytes = raw;
    return !(raw && lookalike);
}

// The texts have no capital and no full stop because WriteScriptBytes sets them into the middle of
// its own sentence.
QString Reason(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EFBIG:
        return QStringLiteral("the file would be larger than this program may write");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EIO:
        return QStringLiteral("the disk reported an input or output error");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("its folder does not exist");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

// Past a file-size limit a write fails with EFBIG instead of the signal
// ending the program with every unsaved tab.
class IgnoreFileSizeSignal
{
  public:
    // The signal's handling belongs to the whole process, so it is changed just for this object's
    // lifetime and the former handling is kept for the destructor.
    IgnoreFileSizeSignal()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &old_);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &old_, nullptr); }
    // A copy would restore the old handling a second time, perhaps while the first object still
    // needs the signal ignored.
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal &) = delete;
    IgnoreFileSizeSignal &operator=(const IgnoreFileSizeSignal &) = delete;

  private:
    struct sigaction old_ = {};
};

} // namespace

// text and error must not be null; format and digest may be. On failure *text may already have
// been overwritten, while *format and *digest are filled only on success.
bool ReadScriptFile(const QString &path, QString *text, QString *error, ScriptFormat *format,
                    QByteArray *digest)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("The script \"%1\" does not exist.").arg(path);
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("\"%1\" is not a file.").arg(path);
        return false;
    }
    if (info.size() > kMaxScriptBytes) {
        *error = QStringLiteral("The script \"%1\" is too large (%2 bytes; at most %3).")
                     .arg(path)
                     .arg(info.size())
                     .arg(kMaxScriptBytes);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("The script \"%1\" cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // By the real size, not the limit: read(n) reserves n bytes up front. A file
    // that grows meanwhile is read on to the limit.
    QByteArray bytes = file.read(std::min(info.size(), kMaxScriptBytes) + 1);
    // The extra byte asked for above lets a file over the limit show itself. A chunk may carry the
    // buffer past the limit, which ends the loop and is refused below.
    while (bytes.size() <= kMaxScriptBytes && !file.atEnd()) {
        const QByteArray more = file.read(64 * 1024);
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > kMaxScriptBytes) {
        *error = QStringLiteral("The script \"%1\" is too large.").arg(path);
        return false;
    }
    if (bytes.contains('\0')) {
        *error = QStringLiteral("\"%1\" is not a script: it holds binary data.").arg(path);
        return false;
    }
    // A failed read returns an empty array just as the end of the file does; without this test a
    // script cut short by a disk error would be opened as if complete.
    if (file.error() != QFileDevice::NoError) {
        *error =
            QStringLiteral("The script \"%1\" cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // Editors that save UTF-8 put a mark first; read as Windows-1252 it hid the
    // script's first definition.
    ScriptFormat found;
    found.utf8Bom = bytes.startsWith(kUtf8Bom);
    if (found.utf8Bom) {
        if (!DecodeUtf8(bytes.mid(kUtf8Bom.size()), text, &found.rawBytes)) {
            *error = QStringLiteral("The script \"%1\" cannot be opened for editing: it holds "
                                    "bytes that are not UTF-8 beside characters that would "
                                    "stand for them.")
                         .arg(path);
            return false;
        }
    } else {
        *text = velkora::ToQString(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    if (format)
        *format = found;
    if (digest)
        *digest = DigestOfBytes(bytes);
    return true;
}

// *bytes is filled even when the result is false, so the return value must be checked before the
// bytes are used.
bool EncodeScript(const QString &text, const ScriptFormat &format, QByteArray *bytes)
{
    if (!format.utf8Bom) {
        const std::string encoded = velkora::FromQString(text);
        *bytes = QByteArray(encoded.data(), qsizetype(encoded.size()));
        // Decoding the result again finds the loss: a character the code page lacks comes back as
        // "?" and no longer equals the text.
        return velkora::ToQString(encoded) == text;
    }
    if (!format.rawBytes) {
        *bytes = kUtf8Bom + text.toUtf8();
        return true;
    }
    *bytes = kUtf8Bom;
    qsizetype from = 0;
    // Runs one step past the end so that the last stretch is written too. With "A", U+F7E9, "B", i
    // = 1 writes "A" and the byte E9 and sets from to 2, and i = 3 writes "B". Cuts fall only at
    // raw-byte characters, so no surrogate pair is split.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool raw = i < text.size() && text[i].unicode() >= kRawByteBase + 0x80 &&
                         text[i].unicode() <= kRawByteBase + 0xFF;
        if (!raw && i < text.size())
            continue;
        *bytes += QStringView(text).mid(from, i - from).toUtf8();
        if (raw)
            *bytes += char(text[i].unicode() - kRawByteBase);
        from = i + 1;
    }
    return true;
}

QByteArray DigestOfBytes(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// isFile is asked first because opening a FIFO could block. An empty file still has a digest of
// full length, so an empty result cannot be confused with it.
QByteArray DigestOfFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Bounded like every read of a script; a larger file is no script anyway.
    return DigestOfBytes(file.read(kMaxScriptBytes + 1));
}

bool WriteScriptBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [&](const QString &why) {
        *error = QStringLiteral("The script \"%1\" was not saved: %2. The file on disk is as it "
                                "was.")
                     .arg(path, why);
        return false;
    };
    // A symlink stays a symlink: the file it points to is what is written.
    QString target = NormalizedPath(path);
    const QFileInfo link(target);
    // Renaming over the link would replace the link itself. canonicalFilePath is empty when the
    // link leads to nothing; its stated target is then used, and the save creates that file.
    if (link.isSymLink()) {
        const QString canonical = link.canonicalFilePath();
        target = !canonical.isEmpty() ? canonical : NormalizedPath(link.symLinkTarget());
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat old = {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    // rename asks for write permission on the folder, not on the file, so it would replace a
    // device or a read-only script without complaint. This check and the next one prevent that.
    if (exists && !S_ISREG(old.st_mode))
        return fail(QStringLiteral("it is not a regular file"));
    // Root may write anything; a file nobody may write is still refused, as
    // it is for everyone else.
    if (exists && (::access(name.constData(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return fail(QStringLiteral("the file is read-only"));

    IgnoreFileSizeSignal quiet;
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temp;
    int fd = -1;
    // O_EXCL refuses a name already taken, and another random one is then drawn; any other error
    // ends the save at once. The file lies in the target's own folder because rename cannot cross
    // file systems.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = QFile::encodeName(
            QStringLiteral("%1/.%2.%3.tmp")
                .arg(folder, QFileInfo(target).fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // The umask narrows 0666, which gives a new script the usual mode; an existing one gets
        // its old mode further down.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(Reason(errno));
    }
    if (fd < 0)
        return fail(Reason(EEXIST));
    // The error code comes in as an argument because close and unlink may change errno.
    const auto abandon = [&](int code) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return fail(Reason(code));
    };
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. A result
    // of 0 is treated as a full disk, since trying again might never end.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    if (exists) {
        // Without this a save by root would hand the user's script to root. It comes before fchmod
        // because a change of owner can clear the set-id bits.
        if (::geteuid() == 0)
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon(errno);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the script's name
    // on an empty or partial file.
    if (::fsync(fd) != 0)
        return abandon(errno);
    const int closed = ::close(fd);
    // Set even when close failed, so that abandon does not close a number that may already belong
    // to another file.
    fd = -1;
    if (closed != 0)
        return abandon(errno);
    QFile check(QFile::decodeName(temp));
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes) {
        ::unlink(temp.constData());
        return fail(QStringLiteral("what was written could not be read back"));
    }
    check.close();
    // The switch is atomic: whoever opens the script gets either the whole old file or the whole
    // new one.
    if (::rename(temp.constData(), name.constData()) != 0)
        return abandon(errno);
    // Flushing the folder makes the rename itself last through a power cut. A failure here is not
    // reported, since the script has been replaced and the message that the old file is unchanged
    // would be false.
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteScriptFile(const QString &path, const QString &text, QString *error,
                     const ScriptFormat &format)
{
    // The message below can speak of Windows-1252 alone because EncodeScript does not fail for the
    // UTF-8 formats.
    QByteArray bytes;
    if (!EncodeScript(text, format, &bytes)) {
        *error = QStringLiteral("The script \"%1\" was not saved: Windows-1252 cannot hold every "
                                "character of it.")
                     .arg(path);
        return false;
    }
    return WriteScriptBytes(path, bytes, error);
}

QString ResolveScriptPath(const QString &baseDir, const QString &name)
{
    const QString entry = ResolveScriptEntry(baseDir, name);
    return QFileInfo(entry).isFile() ? entry : QString();
}

QString ResolveScriptEntry(const QString &baseDir, const QString &name)
{
    FolderListings once;
    return once.resolveEntry(baseDir, name);
}

QString NormalizedPath(const QString &path)
{
    // Works on the name only: "/s/sub/../a" becomes "/s/a", the file need not exist, and a symlink
    // keeps its own name.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString FileIdentity(const QString &path)
{
    // stat follows symlinks, so a link and its target give the same pair. WriteScriptBytes puts a
    // new inode under the name, so an identity taken before a save does not match one taken after
    // it.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? NormalizedPath(path) : canonical;
}

} // namespace velkora::host
