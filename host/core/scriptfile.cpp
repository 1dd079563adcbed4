/*
 * Reads and writes script files and finds the file that a script names. ReadScriptFile turns away
 * what is missing, too large or binary, then decodes by the byte-order mark; handing its utf8Bom
 * result back to WriteScriptFile keeps a file in its encoding. ResolveScriptPath is
 * ResolveScriptEntry narrowed to regular files, and what they find comes back in the form
 * NormalizedPath gives.
 */
#include "scriptfile.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace velkora::host
{

namespace
{
const QByteArray kUtf8Bom("\xEF\xBB\xBF");
}

bool ReadScriptFile(const QString &path, QString *text, QString *error, bool *utf8Bom)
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
    // Refuses by the reported size before anything is read; the same limit is applied again to the
    // bytes really read, as the size may change in between.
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
    // Goes on only while the limit of 33554432 bytes is not passed, so at most one 64 KB block is
    // read beyond it.
    while (bytes.size() <= kMaxScriptBytes && !file.atEnd()) {
        const QByteArray more = file.read(64 * 1024);
        // An empty read without the end being reached means an error or no data, and would
        // otherwise repeat forever.
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > kMaxScriptBytes) {
        *error = QStringLiteral("The script \"%1\" is too large.").arg(path);
        return false;
    }
    // Tested before decoding; UTF-16 text with Latin letters holds zero bytes and is refused here
    // as well.
    if (bytes.contains('\0')) {
        *error = QStringLiteral("\"%1\" is not a script: it holds binary data.").arg(path);
        return false;
    }
    // Editors that save UTF-8 put a mark first; read as Windows-1252 it hid the
    // script's first definition.
    const bool bom = bytes.startsWith(kUtf8Bom);
    // Set only once the file has been accepted; the failures above leave the caller's variable
    // untouched.
    if (utf8Bom)
        *utf8Bom = bom;
    if (bom)
        *text =
            QString::fromUtf8(bytes.constData() + kUtf8Bom.size(), bytes.size() - kUtf8Bom.size());
    else
        *text = velkora::ToQString(std::string_view(bytes.constData(), size_t(bytes.size())));
    return true;
}

bool WriteScriptFile(const QString &path, const QString &text, QString *error, bool utf8Bom)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error =
            QStringLiteral("The script \"%1\" cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    const std::string bytes =
        utf8Bom ? (kUtf8Bom + text.toUtf8()).toStdString() : velkora::FromQString(text);
    // commit() is what puts the temporary file in place of the old one. After a short write it is
    // not called, and QSaveFile discards the temporary file, so the old script stays.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        *error =
            QStringLiteral("The script \"%1\" cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString ResolveScriptPath(const QString &baseDir, const QString &name)
{
    const QString entry = ResolveScriptEntry(baseDir, name);
    return QFileInfo(entry).isFile() ? entry : QString();
}

QString ResolveScriptEntry(const QString &baseDir, const QString &name)
{
    QString written = name.trimmed();
    written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (written.isEmpty())
        return {};
    const bool absolute = written.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QDir(baseDir).absolutePath();
    const QStringList parts = written.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Walks down one component at a time. With baseDir "/proj" and "Inc\Util.s", where the disk
    // has "inc/util.s", current becomes "/proj/inc" and then "/proj/inc/util.s".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QDir dir(current);
        QString next = dir.filePath(part);
        // An exact match wins, and the folder is listed only without one. "." and ".." go through
        // as they are, because the listing leaves them out.
        if (part != QLatin1String(".") && part != QLatin1String("..") && !QFileInfo::exists(next)) {
            next.clear();
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System);
            // If several entries differ only in case, the first in the listing is taken.
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = dir.filePath(entry);
                    break;
                }
            }
            if (next.isEmpty())
                return {};
        }
        current = next;
    }
    // "." and ".." were not looked up in the loop, so the path as a whole is checked once more.
    if (!QFileInfo::exists(current))
        return {};
    return NormalizedPath(current);
}

QString NormalizedPath(const QString &path)
{
    // Works on the text of the path: "/a/../b" becomes "/b". Symbolic links are not resolved, and
    // the file need not exist.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace velkora::host
