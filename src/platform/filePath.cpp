#include "platform/filePath.h"

#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace velkora
{

namespace
{

// The entry of `folder` called `component`: as written when it exists,
// otherwise the first (in name order) whose name differs only in case.
// Empty when there is none.
QString MatchComponent(const QString &folder, const QString &component)
{
    const QString exact = folder.isEmpty() ? component : folder + component;
    if (QFileInfo::exists(exact))
        return component;
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return QString();
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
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
    if (folder.size() > 1 && !text.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// Only regular files: opening a FIFO blocks until a writer comes, and a device
// may never end.
bool FileExists(std::string_view name)
{
    return QFileInfo(ResolvePath(name)).isFile();
}

bool DirectoryExists(std::string_view name)
{
    return QFileInfo(ResolvePath(name)).isDir();
}

bool FileOrDirectoryExists(std::string_view name)
{
    return !name.empty() && QFileInfo::exists(ResolvePath(name));
}

std::string ReadFileBytes(std::string_view name)
{
    const QString path = ResolvePath(name);
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        throw std::runtime_error(LangFormat(texts::FilesNotRegular, {std::string(name)}));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(LangFormat(texts::FilesCannotOpen,
                                            {std::string(name), FromQString(file.errorString())}));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(LangFormat(texts::FilesCannotRead,
                                            {std::string(name), FromQString(file.errorString())}));
    // A script saved as UTF-8 with its mark: the plug-in's texts are Windows-1252.
    if (data.startsWith("\xEF\xBB\xBF"))
        return FromQString(QString::fromUtf8(data.constData() + 3, data.size() - 3));
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

} // namespace velkora
