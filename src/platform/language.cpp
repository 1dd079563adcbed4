#include "platform/language.h"

#include "platform/profileReader.h"

#include <algorithm>
#include <cctype>

namespace velkora
{
namespace
{
std::string gLanguageFile;

// Keys that newer versions split off an older one. A language file written
// for the older set has only the older key, whose text then serves, rather
// than the built-in English.
struct OlderKey {
    const char *section, *key, *older;
};
constexpr OlderKey kOlderKeys[] = {
    {"Paneleditor", "newWindow", "newButton"},
};

bool SameAscii(const std::string &a, const char *b)
{
    const std::string_view v(b);
    return a.size() == v.size() && std::equal(a.begin(), a.end(), v.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

const std::string &LanguageFilePath()
{
    return gLanguageFile;
}

void SetLanguageFilePath(const std::string &path)
{
    // Another language, or the same one chosen again, is read afresh.
    ForgetProfileFiles();
    gLanguageFile = path;
}

std::string LangString(const std::string &section, const std::string &key,
                       const std::string &fallback)
{
    if (gLanguageFile.empty())
        return fallback;
    if (std::optional<std::string> v = ReadProfileValue(gLanguageFile, section, key))
        return *v;
    for (const OlderKey &o : kOlderKeys)
        if (SameAscii(section, o.section) && SameAscii(key, o.key))
            return ReadProfileString(gLanguageFile, section, o.older, fallback);
    return fallback;
}

std::string LangString(const LangText &text)
{
    return LangString(text.section, text.key, text.fallback);
}

std::string FillPlaceholders(std::string text, std::initializer_list<std::string> args)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // One digit is all that counts: "%1" gives index 0, and "%10" is argument 1 followed
            // by "0".
            const std::size_t n = std::size_t(text[i + 1] - '1');
            if (n < args.size()) {
                // The argument goes straight to the output and is not scanned again, so a "%2"
                // inside it stays literal.
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string LangFormat(const LangText &text, std::initializer_list<std::string> args)
{
    return FillPlaceholders(LangString(text), args);
}

} // namespace velkora
