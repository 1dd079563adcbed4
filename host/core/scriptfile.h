#pragma once
#include <QString>

namespace velkora::host
{

// Scripts larger than this are refused rather than read into memory.
constexpr qint64 kMaxScriptBytes = 32 * 1024 * 1024;

// How a script's bytes stand for its text, so a save gives back the bytes
// that were not edited.
struct ScriptFormat {
    bool utf8Bom = false; // UTF-8 after a byte-order mark, else Windows-1252
    // The UTF-8 script holds bytes that are no UTF-8; each stands in the text
    // as the character kRawByteBase + byte and is written back as that byte.
    bool rawBytes = false;
};
constexpr char16_t kRawByteBase = 0xF700;

// Reads a script file (Windows-1252 bytes, CR LF or LF line ends kept as they
// stand). Returns false with a message in *error when the file is missing,
// unreadable, too large, or holds NUL bytes (a binary file, not a script).
// A file that starts with a UTF-8 byte-order mark is decoded as UTF-8 without
// the mark. *digest (when given) receives the digest of the bytes read.
bool ReadScriptFile(const QString &path, QString *text, QString *error,
                    ScriptFormat *format = nullptr, QByteArray *digest = nullptr);

// The bytes that stand for the text in that format; false when Windows-1252
// cannot hold every character (the bytes then hold "?" in their place).
bool EncodeScript(const QString &text, const ScriptFormat &format, QByteArray *bytes);

// The digest of a file's bytes as ReadScriptFile gives it; empty when the
// file is gone or no regular file.
QByteArray DigestOfFile(const QString &path);
QByteArray DigestOfBytes(const QByteArray &bytes);

// Writes the bytes through a temporary file beside the script (through a
// symlink: beside the file it points to), flushed to disk and read back,
// that replaces the old file only when all of it is there; the old file's
// mode is kept. A failure leaves the old file as it was and says why in the
// user's words ("the disk is full"); a file-size limit refuses the save
// rather than ending the program.
bool WriteScriptBytes(const QString &path, const QByteArray &bytes, QString *error);

// Encodes and writes the text; false when Windows-1252 cannot hold it.
bool WriteScriptFile(const QString &path, const QString &text, QString *error,
                     const ScriptFormat &format = {});

// The file a script names, relative to `baseDir` unless absolute: "\" and "/"
// both separate folders, and a component with no exact match is taken from an
// entry of that folder whose name matches without regard to case. Empty when
// no such file exists (a folder, FIFO or device is no script file).
QString ResolveScriptPath(const QString &baseDir, const QString &name);
// The same search, but any kind of entry counts: tells a missing include from
// one that is not a regular file.
QString ResolveScriptEntry(const QString &baseDir, const QString &name);

// The absolute, cleaned form under which the host keeps a file name.
QString NormalizedPath(const QString &path);

// What two names of one file have alike, even through a symlink or a hard
// link: its device and inode, else its canonical path, else its normalized
// name when it does not exist.
QString FileIdentity(const QString &path);

} // namespace velkora::host
