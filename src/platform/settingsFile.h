#pragma once
// The per-user settings key, kept as a file in the text format of registry
// exports:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\HKEY_CURRENT_USER\Software\GST-Builder\Module\Ostrevin\Velkora]
//   "CharCase"=dword:00000000
//   "TexteditorAutoStart"="true"
//
// Values are strings or 32-bit integers; names compare without regard to case.
// The file is read anew for every operation and replaced atomically on every
// write, so hand edits and other processes are respected and a crash never
// leaves half a file. A write reads the file, changes its one value and
// replaces it while holding a lock ("Velkora.reg.flock" beside it), so values
// that other processes write in the meantime are kept. Only a regular file (or
// a link to one) is read or written: a device, FIFO or folder in its place is
// left alone, reads as empty and refuses writes. Lines it cannot read are ignored and written back
// as they stood. Texts are Windows-1252 bytes, as in a registry export.
#include "platform/language.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkora
{

class SettingsError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

class SettingsFile
{
  public:
    // `path` is the file, `key` the text between the brackets of its key line.
    SettingsFile(std::string path, std::string key);

    // $XDG_CONFIG_HOME/GST-Builder/Module/Ostrevin/Velkora.reg, with ~/.config
    // when the variable is unset (or not an absolute path).
    static std::string DefaultPath();
    static const char *const DefaultKey;

    const std::string &Path() const { return path_; }
    const std::string &Key() const { return key_; }

    bool ValueExists(const std::string &name) const;
    // A missing value reads as "". A value of another type throws.
    std::string ReadString(const std::string &name) const;
    // A missing value, or one of another type, throws.
    int32_t ReadInteger(const std::string &name) const;
    // Throws SettingsError when the file cannot be written; the old file then
    // stays as it was. With a write-failure handler set, a failed write calls it
    // instead, and from then on the values live in memory (every later write
    // tries the file again, and a success goes back to the file).
    void WriteString(const std::string &name, const std::string &value);
    void WriteInteger(const std::string &name, int32_t value);
    void SetWriteFailureHandler(std::function<void(const SettingsError &)> handler);
    // True while values are held in memory because the file cannot be written.
    bool InMemory() const { return memory_.has_value(); }

    // Removes temporary files of writes that a kill interrupted before the
    // rename ("Velkora.reg.XXXXXX" beside the file) once they are older than
    // `minimumAgeSeconds`, so a write in progress elsewhere is left alone.
    void RemoveStaleTemporaries(int minimumAgeSeconds = 60) const;

    // The parsed form of one line, exposed for tests.
    enum class Kind { Raw, String, Integer, Other };
    struct Line {
        Kind kind = Kind::Raw;
        std::string text; // the line as read (Raw, Other) or the value's name
        std::string str;
        int32_t integer = 0;
        bool inKey = false;
    };
    static Line ParseLine(const std::string &line, bool inKey);
    static std::string EscapeString(const std::string &s);

  private:
    struct Contents {
        std::vector<Line> lines;
        bool hasKey = false;
    };
    Contents Load() const;
    Contents LoadShared() const;
    QString LockPath() const;
    void Store(const Contents &c) const;
    void Commit(const Contents &c);
    const Line *Find(const Contents &c, const std::string &name) const;
    void Write(const std::string &name, Line value);
    SettingsError TooLarge() const;
    SettingsError WrongType(const LangText &text, const Contents &c, const Line &line) const;

    std::string path_;
    std::string key_;
    std::optional<Contents> memory_;
    std::function<void(const SettingsError &)> onWriteFailure_;
};

} // namespace velkora
