#pragma once
// Scripts and the host name files as on the file system they were written for:
// "\" or "/" between folders, letter case not significant. Every file the
// plug-in opens goes through here. Names are Windows-1252 byte strings.
//
// Only the opening resolves a name: callers keep the name as written.
#include <QString>

#include <string>
#include <string_view>

namespace velkora
{

// Stands in for the "C:\" of an empty project folder.
inline constexpr std::string_view EmptyProjectFolder = "/";

// The path of `name` on this machine. Each folder or file name is taken as
// written when it exists, else the first entry of its folder whose name is
// the same without regard to case. From the first component that matches
// nothing on, the rest is appended as written, with "/" between components.
QString ResolvePath(std::string_view name);

// True only for regular files (or links to them): FIFOs and devices are not.
bool FileExists(std::string_view name);
bool DirectoryExists(std::string_view name);
bool FileOrDirectoryExists(std::string_view name);

// While one lives, whether a path exists (and as what) and what a folder
// holds are read from the file system once and then remembered: for a run
// that draws many objects from files that do not change meanwhile (a
// gallery). The editors look anew each time, as a user who adds a picture
// expects.
class FileLookupScope
{
  public:
    FileLookupScope();
    ~FileLookupScope();
    FileLookupScope(const FileLookupScope &) = delete;
    FileLookupScope &operator=(const FileLookupScope &) = delete;
};

// The whole file; one that starts with a UTF-8 byte-order mark comes back as
// Windows-1252 without the mark. Throws std::runtime_error naming the file
// when it cannot be opened or read, or is not a regular file.
std::string ReadFileBytes(std::string_view name);

} // namespace velkora
