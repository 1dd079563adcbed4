/*
 * Keeps named string and integer values in a registry-export text file and rewrites that file when
 * one of them changes. A read goes through LoadShared, which takes a shared lock and calls Load;
 * Load decodes the bytes, splits them into lines and lets ParseLine classify each one, and Find
 * then picks the value. A write goes through Write, which holds the exclusive lock while it loads
 * the lines, changes or inserts one, and passes them to Commit and Store. When storing fails and a
 * failure handler is set, Commit parks the contents in memory_, and both loading methods then
 * answer from there until a later store succeeds.
 */
#include "platform/settingsFile.h"

#include "platform/byteText.h"
#include "platform/codePage.h"
#include "platform/regularFile.h"
#include "platform/vocabulary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace velkora
{
namespace
{

// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Serves both for the key line and for value names. The comparison runs on QString rather than on
// bytes, so case folding can reach letters beyond A to Z.
bool SameName(const std::string &a, const std::string &b)
{
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

// Reads a quoted text starting at s[pos] == '"', undoing the \" and \\ escapes.
// On success pos stands after the closing quote.
bool ReadQuoted(const std::string &s, size_t &pos, std::string &out)
{
    // A name or value that does not begin with a quote is refused here, with pos unchanged. On the
    // later failures pos has moved and out may hold part of the text, so callers use neither after
    // a false result.
    if (pos >= s.size() || s[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < s.size()) {
        char c = s[pos++];
        // Only an unescaped quote gets here, because the branch below consumes a backslash
        // together with the character after it.
        if (c == '"')
            return true;
        if (c == '\\') {
            if (pos >= s.size())
                return false;
            char next = s[pos++];
            // Other escapes, such as \n, are refused instead of guessed at. ParseLine then keeps
            // the line as Raw, so it is written back unchanged.
            if (next != '\\' && next != '"')
                return false;
            out.push_back(next);
        } else {
            out.push_back(c);
        }
    }
    // The text ended before a closing quote.
    return false;
}

// Spelled out as ranges so that ParseLine hands strtoul nothing but digits: a sign, a blank or the
// x of a "0x" prefix makes the line Raw instead of being accepted by strtoul.
bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Gives the form that ParseLine reads back: lower-case hex, always eight digits.
std::string FormatDword(int32_t v)
{
    static const char digits[] = "0123456789abcdef";
    // The shift below works on the unsigned bit pattern, so negative numbers survive: -1 becomes
    // dword:ffffffff.
    uint32_t u = static_cast<uint32_t>(v);
    std::string out = "dword:00000000";
    // Fills the zeros from the right, one hex digit for each four bits. For 26 (0x1a), i = 0 puts
    // 'a' in the last place, i = 1 puts '1' before it, and the rest stay '0': dword:0000001a.
    for (int i = 0; i < 8; ++i)
        out[out.size() - 1 - i] = digits[(u >> (4 * i)) & 0xF];
    return out;
}

// The format has one value per line and ReadQuoted knows no escape for a line break, so a text
// containing one could not be read back. Write uses this to refuse it beforehand.
bool HasLineBreak(const std::string &s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

// The doubled root belongs to the text. Load compares the whole text between the brackets with the
// key, so a section with a single HKEY_CURRENT_USER is a different key and its values are not
// found under this one.
const char *const SettingsFile::DefaultKey =
    "HKEY_CURRENT_USER\\HKEY_CURRENT_USER\\Software\\GST-Builder\\Module\\Ostrevin\\Velkora";

// Touches no file; the first read or write does.
SettingsFile::SettingsFile(std::string path, std::string key)
    : path_(std::move(path)), key_(std::move(key))
{
}

std::string SettingsFile::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset and an empty variable both give an empty string here. A relative path is not used
    // because the file would then depend on the current folder of the process.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.config";
    return (base + "/GST-Builder/Module/Ostrevin/Velkora.reg").toStdString();
}

// The inverse of ReadQuoted, for names as well as values. The text a\"b, with one backslash and
// one quote, becomes a\\\"b; the surrounding quotes are added by Store.
std::string SettingsFile::EscapeString(const std::string &s)
{
    std::string out;
    out.reserve(s.size() + 2);
    for (char c : s) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Starts with a Raw result that holds the untrimmed line, and each early return hands back exactly
// that, so a line that does not fit the format is preserved. inKey is only recorded: lines of
// other keys are parsed the same way, and callers filter on the flag.
SettingsFile::Line SettingsFile::ParseLine(const std::string &line, bool inKey)
{
    Line result;
    result.text = line;
    result.inKey = inKey;
    std::string t(TrimSpaceTab(line));
    size_t pos = 0;
    std::string name;
    // Key lines, comments, blank lines and the unnamed "@=" value do not begin with a quote and
    // stay Raw.
    if (!ReadQuoted(t, pos, name))
        return result;
    while (pos < t.size() && IsSpaceOrTab(t[pos]))
        ++pos;
    if (pos >= t.size() || t[pos] != '=')
        return result;
    ++pos;
    while (pos < t.size() && IsSpaceOrTab(t[pos]))
        ++pos;
    std::string rest = t.substr(pos);
    if (!rest.empty() && rest[0] == '"') {
        size_t p = 0;
        std::string value;
        // The closing quote has to be the last character of the trimmed line. With "a"="b" x
        // something follows it, so the line stays Raw and the extra text is not lost on the next
        // write.
        if (!ReadQuoted(rest, p, value) || p != rest.size())
            return result;
        result.kind = Kind::String;
        result.text = name;
        result.str = value;
        return result;
    }
    // The prefix has to be lower case and directly before the digits. One to eight digits are
    // accepted, so dword:2 reads as 2, while a ninth digit, which would not fit 32 bits, leaves
    // the line Raw.
    if (rest.compare(0, 6, "dword:") == 0) {
        std::string digits = rest.substr(6);
        if (digits.empty() || digits.size() > 8)
            return result;
        for (char c : digits)
            if (!IsHexDigit(c))
                return result;
        result.kind = Kind::Integer;
        result.text = name;
        // Eight digits fill the 32 bits, and the upper half of the range becomes negative:
        // ffffffff is 4294967295 as unsigned and -1 here, matching FormatDword.
        result.integer = static_cast<int32_t>(std::strtoul(digits.c_str(), nullptr, 16));
        return result;
    }
    // The prefix covers both "hex:" and typed forms such as "hex(2):".
    if (rest.compare(0, 3, "hex") == 0) {
        // Another registry type: the value exists but is neither a string nor
        // an integer. Its line is kept as it stands.
        result.kind = Kind::Other;
        // The fields swap roles for this kind: text still holds the full line for Store, so the
        // name goes into str. NameOf hides the difference.
        result.str = name;
        return result;
    }
    return result;
}

// The lock is held on a file of its own because a write replaces the settings file; a lock on that
// file would stay with the replaced one and no longer hold off others.
QString SettingsFile::LockPath() const
{
    return FileLock::PathFor(QString::fromStdString(path_));
}

// The entry for the public reads. It returns a copy of the contents, so the lock is released
// before the caller looks at them.
SettingsFile::Contents SettingsFile::LoadShared() const
{
    // No lock is needed here, since the file is not consulted while memory_ is set.
    if (memory_)
        return *memory_;
    // A read waits for a write in progress in another process, so it sees
    // the file before or after that write, never a step in between.
    FileLock lock(LockPath(), FileLock::Mode::Shared);
    return Load();
}

// Takes no lock itself: LoadShared calls it under a shared lock and Write under its exclusive one.
// A new caller has to hold one of them.
SettingsFile::Contents SettingsFile::Load() const
{
    // Lets a write that follows a failed one build on the values already held, so its attempt to
    // store carries those values too.
    if (memory_)
        return *memory_;
    Contents c;
    const FileRead read = ReadRegularFile(QString::fromStdString(path_), kMaxFileSize);
    switch (read.state) {
    case FileRead::State::Read:
        break;
    // A missing file is the normal first start: no lines and no key, from which Write builds a
    // complete file.
    case FileRead::State::Missing:
        return c;
    // A device or FIFO is never read (it may block or never end); the first
    // write then says why nothing is stored.
    case FileRead::State::NotRegular:
        return c;
    // This and the read failure below throw instead of returning empty contents, because Write
    // would otherwise go on to replace a file it had not read with one holding a single value.
    // Commit is not reached, so the write-failure handler is not called for them.
    case FileRead::State::TooLarge:
        throw TooLarge();
    case FileRead::State::Failed:
        throw SettingsError(
            LangFormat(texts::FilesSettingsCannotRead, {path_, FromQString(read.reason)}));
    }
    const QByteArray &data = read.data;
    // Exports of the registry editor are often UTF-16 and hand edits may be
    // UTF-8; such files are read in their encoding and written back as
    // Windows-1252, the encoding of every text inside the plug-in.
    std::string all;
    // The byte order mark alone decides the encoding; without one the bytes are taken as they are.
    // The mark itself is skipped, since it would otherwise stick to the first line and hide its
    // header or bracket. For UTF-16 the length is counted in two-byte units, so an odd last byte
    // is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
    if (data.startsWith("\xFF\xFE"))
        all = FromQString(QString::fromUtf16(
            reinterpret_cast<const char16_t *>(data.constData() + 2), (data.size() - 2) / 2));
    else if (data.startsWith("\xEF\xBB\xBF"))
        all = FromQString(QString::fromUtf8(data.mid(3)));
    else
        all.assign(data.constData(), size_t(data.size()));
    std::vector<std::string> raw;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // The last line may lack its line feed. Then end is the size of the text and start moves
        // past it, which ends the loop; a text that does end in a line feed yields no extra empty
        // line.
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        // Drops the carriage return of CRLF files, which would otherwise stand after the closing
        // bracket or quote. Store ends lines with a line feed only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        raw.push_back(std::move(line));
        start = end + 1;
    }
    // Lines before the first bracketed line belong to no key.
    bool inKey = false;
    for (const std::string &line : raw) {
        std::string t(TrimSpaceTab(line));
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // The state holds until the next bracketed line. A key that appears in several
            // sections counts in each of them, and hasKey stays set once one has matched.
            inKey = SameName(t.substr(1, t.size() - 2), key_);
            c.hasKey = c.hasKey || inKey;
            Line l;
            l.text = line;
            // The key line carries the flag too, although it is Raw. Write relies on that to find
            // the place for the first value of an empty section.
            l.inKey = inKey;
            c.lines.push_back(std::move(l));
            continue;
        }
        c.lines.push_back(ParseLine(line, inKey));
    }
    return c;
}

// Meaningful for parsed values only; for a Raw line it would return the whole line, so callers
// test the kind first.
static std::string NameOf(const SettingsFile::Line &l)
{
    return l.kind == SettingsFile::Kind::Other ? l.str : l.text;
}

// The first match wins when a name occurs twice, and Write changes that same first match. Raw
// lines are passed over, so a value whose line could not be parsed counts as missing. The pointer
// leads into c and is valid only as long as c is alive and its lines are not changed.
const SettingsFile::Line *SettingsFile::Find(const Contents &c, const std::string &name) const
{
    for (const Line &l : c.lines)
        if (l.inKey && l.kind != Kind::Raw && SameName(NameOf(l), name))
            return &l;
    return nullptr;
}

SettingsError SettingsFile::TooLarge() const
{
    return SettingsError(
        LangFormat(texts::FilesSettingsTooLarge, {path_, std::to_string(kMaxFileSize)}));
}

// Names the line, so the user can find the value a hand edit spoilt. Lines
// count as the file has them; values held in memory since a failed write
// count in what would have been written.
SettingsError SettingsFile::WrongType(const LangText &text, const Contents &c,
                                      const Line &line) const
{
    const std::size_t number = std::size_t(&line - c.lines.data()) + 1;
    return SettingsError(LangFormat(text, {NameOf(line), std::to_string(number), path_}));
}

// Rebuilds the whole file from the lines. Raw and Other lines go out as read, while strings and
// integers are written in normal form, also those under other keys: "A" = dword:1F becomes
// "A"=dword:0000001f.
void SettingsFile::Store(const Contents &c) const
{
    std::string out;
    // Only the first line that is not blank can be the header. The test of the kind keeps a value
    // whose name happens to be REGEDIT4 from passing for one.
    bool headed = false;
    for (const Line &l : c.lines) {
        if (!TrimSpaceTab(l.text).empty() || l.kind != Kind::Raw) {
            headed = l.kind == Kind::Raw &&
                     (TrimSpaceTab(l.text) == "REGEDIT4" ||
                      TrimSpaceTab(l.text).rfind("Windows Registry Editor", 0) == 0);
            break;
        }
    }
    // Covers a file that was edited by hand and lost its header; for an empty file Write has
    // already put the header among the lines.
    if (!headed)
        out += "REGEDIT4\n\n";
    for (const Line &l : c.lines) {
        switch (l.kind) {
        case Kind::Raw:
        case Kind::Other:
            out += l.text;
            break;
        case Kind::String:
            out += "\"" + EscapeString(l.text) + "\"=\"" + EscapeString(l.str) + "\"";
            break;
        case Kind::Integer:
            out += "\"" + EscapeString(l.text) + "\"=" + FormatDword(l.integer);
            break;
        }
        // Ends the last line as well, so the file closes with a line feed.
        out += '\n';
    }

    // The result is turned into an exception here, which lets Commit treat the different failures
    // alike.
    const FileWrite written =
        WriteRegularFile(QString::fromStdString(path_), QByteArray::fromStdString(out));
    switch (written.state) {
    case FileWrite::State::Written:
        return;
    case FileWrite::State::NotRegular:
        throw SettingsError(LangFormat(texts::FilesSettingsNotRegular, {path_}));
    case FileWrite::State::NoFolder:
        throw SettingsError(LangFormat(texts::FilesSettingsNoFolder, {path_}));
    case FileWrite::State::Failed:
        break;
    }
    throw SettingsError(
        LangFormat(texts::FilesSettingsCannotWrite, {path_, FromQString(written.reason)}));
}

// Decides where the new contents live from now on: in the file after a successful store, in
// memory_ after a failed one with a handler set.
void SettingsFile::Commit(const Contents &c)
{
    try {
        Store(c);
        // The file now contains what was held in memory, so later reads go back to it.
        memory_.reset();
    } catch (const SettingsError &e) {
        // Without a handler the caller gets the error and memory_ stays as it was, so the new
        // value is kept nowhere.
        if (!onWriteFailure_)
            throw;
        // Set before the call, so a handler that asks InMemory() gets true. The handler runs on
        // each failed write, not just the first.
        memory_ = c;
        onWriteFailure_(e);
    }
}

// An empty function brings back the throwing behaviour of later writes.
void SettingsFile::SetWriteFailureHandler(std::function<void(const SettingsError &)> handler)
{
    onWriteFailure_ = std::move(handler);
}

// Takes no lock and relies on age alone: with 60 seconds, a file last changed 90 seconds ago goes
// and one changed 30 seconds ago stays. A file that cannot be removed is passed over without an
// error.
void SettingsFile::RemoveStaleTemporaries(int minimumAgeSeconds) const
{
    const QFileInfo info(QString::fromStdString(path_));
    const QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QDateTime before = QDateTime::currentDateTime().addSecs(-minimumAgeSeconds);
    // The pattern asks for exactly six characters after the dot, as the temporary names have.
    // "flock" has five, so the lock file beside them does not match.
    const QFileInfoList entries = dir.entryInfoList({prefix + QStringLiteral("??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        if (entry.isFile() && entry.lastModified() < before)
            QFile::remove(entry.absoluteFilePath());
}

// The caller fills in the kind and the payload; the name and the inKey flag are set here. An
// existing value is replaced in its place, a new one joins the section of the key, and a missing
// section is appended.
void SettingsFile::Write(const std::string &name, Line value)
{
    // Checked before anything on disk is touched, so a refused value leaves no folder or lock file
    // behind.
    if (HasLineBreak(name) || (value.kind == Kind::String && HasLineBreak(value.str)))
        throw SettingsError(LangFormat(texts::FilesSettingsLineBreak, {name}));
    // Read, change one value and replace, with no other writer in between: a
    // write changes only its own value, whatever other processes store.
    QDir().mkpath(QFileInfo(QString::fromStdString(path_)).absolutePath());
    // The folder is created just before because the lock file lies in it. The lock is held until
    // this method returns, so it covers the load, the change and the store together.
    FileLock lock(LockPath(), FileLock::Mode::Exclusive);
    // Load and not LoadShared, because the exclusive lock is already held here and a second lock
    // on the same file could wait for the first.
    Contents c = Load();
    value.inKey = true;
    for (Line &l : c.lines) {
        if (l.inKey && l.kind != Kind::Raw && SameName(NameOf(l), name)) {
            // A value stored as it is already leaves the file alone (every
            // close of the plug-in stores its options again).
            const bool same = l.kind == value.kind &&
                              (value.kind == Kind::String ? l.str == value.str
                                                          : value.kind == Kind::Integer &&
                                                                l.integer == value.integer);
            // While values are held in memory even an unchanged one goes on to Commit, since each
            // write is also a new attempt to reach the file.
            if (same && !memory_)
                return;
            // The stored spelling of the name stays, as in the registry.
            value.text = NameOf(l);
            // The kind may change with this: storing a string under a name that held an integer or
            // a hex value replaces that line.
            l = std::move(value);
            Commit(c);
            return;
        }
    }
    value.text = name;
    // The value goes behind the last line of the key that is not blank, so blank lines before the
    // next section stay where they are. With REGEDIT4, a blank, the key line, one value, a blank
    // and another key, the last such index is 3 and the new value is inserted at 4. In an empty
    // section the key line itself sets the place.
    if (c.hasKey) {
        size_t insertAt = 0;
        for (size_t i = 0; i < c.lines.size(); ++i)
            if (c.lines[i].inKey && !TrimSpaceTab(c.lines[i].text).empty())
                insertAt = i + 1;
        c.lines.insert(c.lines.begin() + std::ptrdiff_t(insertAt), std::move(value));
    } else {
        // An empty file gets its header as a line of its own, which Store then recognises and does
        // not add again.
        if (c.lines.empty()) {
            Line header;
            header.text = "REGEDIT4";
            c.lines.push_back(header);
        }
        // Separates the new section from what stands before it, unless a blank line is there
        // already. Starting from nothing, the lines become REGEDIT4, a blank, the key line, the
        // value and a blank.
        if (!TrimSpaceTab(c.lines.back().text).empty() || c.lines.back().kind != Kind::Raw)
            c.lines.push_back(Line());
        Line keyLine;
        keyLine.text = "[" + key_ + "]";
        keyLine.inKey = true;
        c.lines.push_back(keyLine);
        c.lines.push_back(std::move(value));
        c.lines.push_back(Line());
    }
    Commit(c);
}

// True for a value of any parsed kind, including hex data, so a read of the same name can still
// throw because of its type.
bool SettingsFile::ValueExists(const std::string &name) const
{
    Contents c = LoadShared();
    return Find(c, name) != nullptr;
}

std::string SettingsFile::ReadString(const std::string &name) const
{
    // This copy has to outlive l, which points into it; the same holds in ReadInteger.
    Contents c = LoadShared();
    const Line *l = Find(c, name);
    if (!l)
        return std::string();
    // A wrong type is reported and not read as "", which would look the same as a missing value.
    if (l->kind != Kind::String)
        throw WrongType(texts::FilesSettingsNotText, c, *l);
    return l->str;
}

int32_t SettingsFile::ReadInteger(const std::string &name) const
{
    Contents c = LoadShared();
    const Line *l = Find(c, name);
    // Unlike a string, an integer has no value that could stand for "missing", since 0 may well be
    // stored. Callers that want a default can ask ValueExists first.
    if (!l)
        throw SettingsError(LangFormat(texts::FilesSettingsMissing, {path_, name}));
    if (l->kind != Kind::Integer)
        throw WrongType(texts::FilesSettingsNotInteger, c, *l);
    return l->integer;
}

// Leaves the name out of the line on purpose, because for an existing value Write keeps the
// spelling found in the file.
void SettingsFile::WriteString(const std::string &name, const std::string &value)
{
    Line l;
    l.kind = Kind::String;
    l.str = value;
    Write(name, std::move(l));
}

// Any 32-bit value can be stored, negative ones included, since FormatDword and ParseLine carry
// the bit pattern unchanged.
void SettingsFile::WriteInteger(const std::string &name, int32_t value)
{
    Line l;
    l.kind = Kind::Integer;
    l.integer = value;
    Write(name, std::move(l));
}

} // namespace velkora
