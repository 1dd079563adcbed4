#include "platform/profilereader.h"

#include "platform/codepage.h"
#include "platform/filepath.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velkora
{
namespace
{

// Language files are a few kilobytes; a huge file is read only this far.
constexpr qint64 kMaxRead = 8 * 1024 * 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

bool SameName(const std::string &a, const std::string &b)
{
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<std::string> ReadProfileValue(const std::string &path, const std::string &section,
                                            const std::string &key)
{
    QFile file(ResolvePath(path));
    // A FIFO or device would block the lookup or never end.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // By the real size: read(n) reserves n bytes, and this runs at every lookup.
    QByteArray data = file.read(std::min(file.size(), kMaxRead));
    std::string all;
    if (data.startsWith("\xEF\xBB\xBF"))
        all = FromQString(QString::fromUtf8(data.mid(3)));
    else
        all.assign(data.constData(), size_t(data.size()));

    bool inSection = false;
    bool sectionSeen = false;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string_view line(all.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string t = Trim(line);
        if (!t.empty() && t.front() == '[') {
            if (sectionSeen)
                return std::nullopt;
            size_t close = t.find(']');
            std::string name = Trim(std::string_view(t).substr(
                1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = SameName(name, section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        if (!SameName(Trim(std::string_view(t).substr(0, eq)), key))
            continue;
        std::string value = Trim(std::string_view(t).substr(eq + 1));
        // The profile reader drops one pair of matching quotes around a value,
        // the only way a language file can keep leading or trailing blanks.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > kProfileValueMax)
            value.resize(kProfileValueMax);
        return value;
    }
    return std::nullopt;
}

std::string ReadProfileString(const std::string &path, const std::string &section,
                              const std::string &key, const std::string &fallback)
{
    std::optional<std::string> v = ReadProfileValue(path, section, key);
    return v ? *v : fallback;
}

} // namespace velkora
