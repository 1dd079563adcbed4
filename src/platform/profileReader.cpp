#include "platform/profileReader.h"

#include "platform/byteText.h"
#include "platform/codePage.h"
#include "platform/filePath.h"
#include "platform/regularFile.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace velkora
{
namespace
{

// Language files are a few kilobytes; a huge file is not one.
constexpr int64_t kMaxRead = 8 * 1024 * 1024;

QString Folded(std::string_view name)
{
    return ToQString(name).toCaseFolded();
}

// One parsed file: the first section of each name with the first value of
// each key in it.
using Section = QHash<QString, std::string>;
using Parsed = QHash<QString, Section>;

Parsed Parse(const std::string &all)
{
    Parsed parsed;
    Section *current = nullptr; // null outside a section or in a repeated one
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string_view line(all.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view t = TrimSpaceTab(line);
        if (!t.empty() && t.front() == '[') {
            const size_t close = t.find(']');
            const QString name = Folded(TrimSpaceTab(
                t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            current = parsed.contains(name) ? nullptr : &parsed[name];
            continue;
        }
        if (!current)
            continue;
        const size_t eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        const QString key = Folded(TrimSpaceTab(t.substr(0, eq)));
        if (current->contains(key))
            continue;
        std::string_view value = TrimSpaceTab(t.substr(eq + 1));
        // The profile reader drops one pair of matching quotes around a value,
        // the only way a language file can keep leading or trailing blanks.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        current->insert(key, std::string(value.substr(0, kProfileValueMax)));
    }
    return parsed;
}

struct Kept {
    QString resolved;
    std::optional<FileStamp> stamp;       // of the file read; none when it was missing
    std::optional<FileStamp> folderStamp; // of its folder, while the file is missing
    std::shared_ptr<const Parsed> parsed;
};

std::mutex gMutex;
std::unordered_map<std::string, Kept> gKept;
size_t gLoads = 0;

std::optional<FileStamp> FolderStamp(const QString &resolved)
{
    return StampOf(QFileInfo(resolved).absolutePath());
}

bool StillValid(const Kept &kept)
{
    if (kept.stamp)
        return StampOf(kept.resolved) == kept.stamp;
    // A missing file stays missing until its folder changes.
    return FolderStamp(kept.resolved) == kept.folderStamp;
}

Kept Load(const std::string &path)
{
    Kept kept;
    kept.resolved = ResolvePath(path);
    kept.folderStamp = FolderStamp(kept.resolved);
    // A FIFO or device would block the lookup or never end: read as missing.
    FileRead read = ReadRegularFile(kept.resolved, kMaxRead);
    if (read.state == FileRead::State::Read) {
        kept.stamp = read.stamp;
        kept.parsed = std::make_shared<const Parsed>(Parse(DecodeProfileText(read.data)));
    } else if (read.state == FileRead::State::TooLarge) {
        kept.stamp = read.stamp;
        kept.parsed = std::make_shared<const Parsed>();
    }
    return kept;
}

std::shared_ptr<const Parsed> ParsedFile(const std::string &path)
{
    std::lock_guard lock(gMutex);
    auto it = gKept.find(path);
    if (it == gKept.end() || !StillValid(it->second)) {
        ++gLoads;
        it = gKept.insert_or_assign(path, Load(path)).first;
    }
    return it->second.parsed;
}

} // namespace

std::string DecodeProfileText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return FromQString(QString::fromUtf8(bytes.mid(3)));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        return FromQString(decoder.decode(bytes.mid(2)));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return FromQString(text);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::optional<std::string> ReadProfileValue(const std::string &path, const std::string &section,
                                            const std::string &key)
{
    const std::shared_ptr<const Parsed> parsed = ParsedFile(path);
    if (!parsed)
        return std::nullopt;
    const auto s = parsed->constFind(Folded(section));
    if (s == parsed->constEnd())
        return std::nullopt;
    const auto v = s->constFind(Folded(key));
    if (v == s->constEnd())
        return std::nullopt;
    return *v;
}

std::string ReadProfileString(const std::string &path, const std::string &section,
                              const std::string &key, const std::string &fallback)
{
    std::optional<std::string> v = ReadProfileValue(path, section, key);
    return v ? *v : fallback;
}

size_t ProfileFileLoads()
{
    std::lock_guard lock(gMutex);
    return gLoads;
}

void ForgetProfileFiles()
{
    std::lock_guard lock(gMutex);
    gKept.clear();
}

} // namespace velkora
