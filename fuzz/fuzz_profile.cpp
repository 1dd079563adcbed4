// libFuzzer target: the language-file reader. The input is the file; every
// section and key it seems to name is looked up, and each answer is at most
// 2047 characters of one line.
#include "platform/profileReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    const std::string path = dir.filePath("english.ini").toStdString();
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    // Rewrites within one tick of the file clock keep the file's time and maybe its size.
    velkora::ForgetProfileFiles();
    // The names the input seems to use: "[section]" lines and "key=" parts,
    // a few of each, and the plug-in's own.
    std::vector<std::string> sections{"Editor", ""}, keys{"close", ""};
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start < text.size() && sections.size() < 6 && keys.size() < 10) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const size_t open = line.find('['), close = line.find(']');
            open != line.npos && close != line.npos && open < close)
            sections.emplace_back(line.substr(open + 1, close - open - 1));
        else if (const size_t eq = line.find('='); eq != line.npos)
            keys.emplace_back(line.substr(0, eq));
        start = end + 1;
    }
    for (const std::string &section : sections)
        for (const std::string &key : keys) {
            const std::string value =
                velkora::ReadProfileString(path, section, key, std::string(3000, 'd'));
            if (value == std::string(3000, 'd'))
                continue; // the fallback, as it was given
            // Lines end at LF (a CR before it is dropped); a lone CR stays text.
            if (value.size() > velkora::kProfileValueMax || value.find('\n') != std::string::npos)
                std::abort();
        }
    return 0;
}
