#pragma once
// Reads one value from an INI file the way the private-profile reader does:
// section and key compared without regard to case, the first matching section
// and, within it, the first matching key win, blanks around keys and values
// are trimmed, one pair of matching quotes (" or ') around a value is dropped,
// a value holds at most 2047 characters, and the file is read anew at each
// lookup. The path is resolved as the scripts' file system would (letter case
// not significant). A missing file, section or key gives `fallback`; a key
// with an empty value gives "". Texts are Windows-1252 bytes (a file that
// starts with a UTF-8 byte order mark is read as UTF-8), the path too.
#include <optional>
#include <string>

namespace velkora
{

inline constexpr size_t kProfileValueMax = 2047;

std::optional<std::string> ReadProfileValue(const std::string &path, const std::string &section,
                                            const std::string &key);
std::string ReadProfileString(const std::string &path, const std::string &section,
                              const std::string &key, const std::string &fallback);

} // namespace velkora
