#pragma once
#include <QString>

namespace velkora::host
{

// Scripts larger than this are refused rather than read into memory.
constexpr qint64 kMaxScriptBytes = 32 * 1024 * 1024;

// Reads a script file (Windows-1252 bytes, CR LF or LF line ends kept as they
// stand). Returns false with a message in *error when the file is missing,
// unreadable, too large, or holds NUL bytes (a binary file, not a script).
// A file that starts with a UTF-8 byte-order mark is decoded as UTF-8 without
// the mark, and *utf8Bom (when given) tells so.
bool ReadScriptFile(const QString &path, QString *text, QString *error, bool *utf8Bom = nullptr);

// Writes the text as Windows-1252 through a temporary file that replaces the
// old one only when everything was written.
// With utf8Bom, as UTF-8 after a byte-order mark instead.
bool WriteScriptFile(const QString &path, const QString &text, QString *error,
                     bool utf8Bom = false);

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

} // namespace velkora::host
