/*
 * Looks up user-visible texts and fills their numbered placeholders. One process-wide path selects
 * the language file. LangFormat gets the text through LangString, which asks ReadProfileString for
 * the key, and then passes it to FillPlaceholders.
 */
#include "platform/language.h"

#include "platform/profilereader.h"

namespace velkora
{
namespace
{
std::string gLanguageFile;
} // namespace

const std::string &LanguageFilePath()
{
    return gLanguageFile;
}

void SetLanguageFilePath(const std::string &path)
{
    gLanguageFile = path;
}

std::string LangString(const std::string &section, const std::string &key,
                       const std::string &fallback)
{
    if (gLanguageFile.empty())
        return fallback;
    return ReadProfileString(gLanguageFile, section, key, fallback);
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
