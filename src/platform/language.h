#pragma once
// The language file that supplies every user-visible text, and the lookup of
// one text in it. Every layer reads its texts here; the vocabulary of all
// lookups is in platform/vocabulary.h.
#include <initializer_list>
#include <string>

namespace velkora
{

// One lookup: a key of a section of the language file and the built-in text
// used when the file, the section or the key is missing.
struct LangText {
    const char *section;
    const char *key;
    const char *fallback;
};

// The text of `key` in `section` of the language file, or `fallback`.
std::string LangString(const std::string &section, const std::string &key,
                       const std::string &fallback);
std::string LangString(const LangText &text);
// The text with "%1", "%2", ... replaced by `args` in order. A placeholder
// without an argument stays as it is, so a translator's typo shows instead of
// vanishing.
std::string LangFormat(const LangText &text, std::initializer_list<std::string> args);
std::string FillPlaceholders(std::string text, std::initializer_list<std::string> args);

// The language file in use ("" before the start-up: every lookup gives the
// default) and a way to choose one directly.
const std::string &LanguageFilePath();
void SetLanguageFilePath(const std::string &path);

} // namespace velkora
