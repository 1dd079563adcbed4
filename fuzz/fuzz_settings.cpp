// libFuzzer target: the settings file. The input is the file as a person or
// another program left it. Reading never fails but with SettingsError, and a
// write followed by a read gives back what was written and changes no other
// value.
#include "platform/settingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

namespace
{

using namespace velkora;

using Reading = std::variant<std::monostate, std::string, int32_t>; // monostate: it threw

Reading ReadAsString(const SettingsFile &s, const std::string &name)
{
    try {
        return s.ReadString(name);
    } catch (const SettingsError &) {
        return {};
    }
}

Reading ReadAsInteger(const SettingsFile &s, const std::string &name)
{
    try {
        return s.ReadInteger(name);
    } catch (const SettingsError &) {
        return {};
    }
}

const char *const kNames[] = {"CharCase", "TexteditorAutoStart", "paneleditorsize", "VieweditorPos",
                              "Other"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    const std::string path = dir.filePath("Velkora.reg").toStdString();
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    SettingsFile s(path, SettingsFile::DefaultKey);
    Reading strings[std::size(kNames)], integers[std::size(kNames)];
    for (size_t i = 0; i < std::size(kNames); ++i) {
        strings[i] = ReadAsString(s, kNames[i]);
        integers[i] = ReadAsInteger(s, kNames[i]);
    }

    // A value made from the input: any byte but a line break.
    std::string value;
    for (size_t i = 0; i < size && value.size() < 64; ++i)
        if (data[i] != '\r' && data[i] != '\n')
            value.push_back(char(data[i]));
    const int32_t number = size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 |
                                               uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24)
                                     : int32_t(size);
    try {
        s.WriteString("FuzzText", value);
        s.WriteInteger("fuzznumber", number);
    } catch (const SettingsError &) {
        return 0; // a file too large to be ours is refused, and stays as it was
    }
    const SettingsFile again(path, SettingsFile::DefaultKey);
    if (ReadAsString(again, "fuzztext") != Reading(value) ||
        ReadAsInteger(again, "FuzzNumber") != Reading(number))
        std::abort();
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (ReadAsString(again, kNames[i]) != strings[i] ||
            ReadAsInteger(again, kNames[i]) != integers[i])
            std::abort();
    return 0;
}
