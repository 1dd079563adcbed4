#pragma once
// Reads values from an INI file the way the private-profile reader does:
// section and key compared without regard to case, the first matching section
// and, within it, the first matching key win, blanks around keys and values
// are trimmed, one pair of matching quotes (" or ') around a value is dropped,
// and a value holds at most 2047 characters. The path is resolved as the
// scripts' file system would (letter case not significant). A missing file,
// section or key gives `fallback`; a key with an empty value gives "".
//
// A file is read and parsed once and kept; it is read again only when it
// changes on disk (another size, time or file) or ForgetProfileFiles is called.
// The file is decoded by its encoding: a byte-order mark (UTF-8 or UTF-16),
// else UTF-8 when the bytes are valid UTF-8, else Windows-1252. Values come
// back as Windows-1252 bytes, as every text inside the plug-in.
#include <QByteArray>

#include <optional>
#include <string>

namespace velkora
{

inline constexpr size_t kProfileValueMax = 2047;

std::optional<std::string> ReadProfileValue(const std::string &path, const std::string &section,
                                            const std::string &key);
std::string ReadProfileString(const std::string &path, const std::string &section,
                              const std::string &key, const std::string &fallback);
// How many times a file has been read from disk in this process.
size_t ProfileFileLoads();
// Drops every kept file, so the next lookup reads from disk.
void ForgetProfileFiles();
// The bytes of a language file as Windows-1252 text, by the rules above.
std::string DecodeProfileText(const QByteArray &bytes);

} // namespace velkora
