#include "script/resourceLookup.h"

#include "imaging/pictureFormats.h"
#include "model/causes.h"
#include "platform/byteText.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/filePath.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/objectLookup.h"
#include "script/pictureCache.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace velkora
{

namespace
{

constexpr const char *kMessageTitle = "Velkora";

void Tell(const std::string &text, const std::string &detail = {})
{
    dialogs().Message(kMessageTitle, text, detail);
}

std::string NotFoundText()
{
    return LangString(texts::EditorNotFound);
}

// A bitmap, font or string that the scripts do not define.
void TellResourceNotFound(const std::string &what)
{
    Tell(what + NotFoundText(), LangString(texts::CodeInfosResourceHint));
}

// The detail lists the folders looked in, so the user sees where the file
// is missing from and where to put it.
void TellFileNotFound(const std::string &path, const std::vector<std::string> &searched)
{
    std::string folders;
    for (const std::string &folder : searched)
        folders += (folders.empty() ? "" : ", ") + folder;
    std::string detail = LangString(texts::CodeInfosFileHint);
    if (!folders.empty())
        detail += "\n" + LangFormat(texts::CodeInfosSearched, {folders});
    Tell(LangString(texts::CodeInfosFile) + path + NotFoundText(), detail);
}

// Lines of a script, from memory or streamed from a file, so that a file is
// never held whole. Lines end at CR LF, a lone CR or a lone LF; a final line
// end starts no further line. A line comes in segments of at most
// MaxScriptLineBytes, so a long line costs no more memory than that.
class LineCursor
{
  public:
    explicit LineCursor(std::string_view text) : data_(text.data()), len_(text.size()) {}

    LineCursor(QFile &file, std::string name) : file_(&file), name_(std::move(name))
    {
        buffer_.resize(std::size_t(1) << 16);
    }

    // Skips whole lines; false when the source ends first.
    bool Skip(std::int64_t count)
    {
        for (std::int64_t i = 0; i < count; ++i) {
            int c = Get();
            if (c < 0)
                return false;
            while (c >= 0 && c != '\r' && c != '\n')
                c = Get();
            if (c == '\r' && Peek() == '\n')
                Get();
        }
        return true;
    }

    // The next segment of the current line; `ended` tells whether the line
    // ends after it. False when nothing is left.
    bool ReadSegment(std::string &segment, bool &ended)
    {
        segment.clear();
        int c = Get();
        if (c < 0)
            return false;
        for (;;) {
            if (c < 0 || c == '\r' || c == '\n') {
                if (c == '\r' && Peek() == '\n')
                    Get();
                ended = true;
                return true;
            }
            segment.push_back(char(c));
            if (segment.size() == MaxScriptLineBytes) {
                ended = false;
                return true;
            }
            c = Get();
        }
    }

  private:
    int Get()
    {
        if (pos_ == len_ && !Fill())
            return -1;
        return static_cast<unsigned char>(data_[pos_++]);
    }

    int Peek()
    {
        if (pos_ == len_ && !Fill())
            return -1;
        return static_cast<unsigned char>(data_[pos_]);
    }

    bool Fill()
    {
        if (!file_)
            return false;
        const qint64 n = file_->read(buffer_.data(), qint64(buffer_.size()));
        if (n < 0)
            throw std::runtime_error(
                LangFormat(texts::FilesCannotRead, {name_, FromQString(file_->errorString())}));
        data_ = buffer_.data();
        len_ = std::size_t(n);
        pos_ = 0;
        return n > 0;
    }

    const char *data_ = nullptr;
    std::size_t len_ = 0;
    std::size_t pos_ = 0;
    QFile *file_ = nullptr;
    std::string name_;
    std::vector<char> buffer_;
};

// The first segment of line `line` (empty when the source has fewer lines);
// the cursor stays behind it.
std::string FirstSegmentOfLine(LineCursor &cursor, std::int32_t line, bool &ended)
{
    std::string segment;
    ended = true;
    if (line >= 0 && cursor.Skip(line))
        cursor.ReadSegment(segment, ended);
    return segment;
}

void OpenScriptFile(QFile &file, const std::string &name)
{
    file.setFileName(ResolvePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            LangFormat(texts::FilesCannotOpen, {name, FromQString(file.errorString())}));
}

// The start of line `line` of the file, empty when the file has fewer lines.
std::string ReadFileLine(const std::string &name, std::int32_t line)
{
    QFile file;
    OpenScriptFile(file, name);
    LineCursor cursor(file, name);
    bool ended = true;
    return FirstSegmentOfLine(cursor, line, ended);
}

ICodeSense ActiveEditorControl(TGSTCommon &channel)
{
    ICodeSense control = channel.GetEditorControl();
    if (!control)
        throw std::runtime_error(LangString(texts::CodeInfosNoEditor));
    return control;
}

// The file name a BMAP's line gives: after the first quotation mark or "<",
// up to the next quotation mark or ">" or the end of the line.
std::string BmapFileName(const std::string &line)
{
    const std::size_t open = line.find_first_of("\"<");
    if (open == std::string::npos)
        return std::string();
    const std::size_t close = line.find_first_of("\">", open + 1);
    return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

// Where the file name that BmapFileName gives ends: after its closing
// quotation mark or ">", or the end of the line.
std::size_t AfterBmapFileName(const std::string &line)
{
    const std::size_t open = line.find_first_of("\"<");
    if (open == std::string::npos)
        return line.size();
    const std::size_t close = line.find_first_of("\">", open + 1);
    return close == std::string::npos ? line.size() : close + 1;
}

// LocateFile takes from the project folder only regular files; a picture
// there that is a device, FIFO or folder is to be told as such, not as
// missing.
std::string LocatePicture(TGSTCommon &channel, const std::string &name,
                          std::vector<std::string> &searched)
{
    const std::string path = LocateFile(channel, name, &searched);
    if (FileOrDirectoryExists(path) || name.empty())
        return path;
    std::string project = channel.Evaluate("$ProjectPath$");
    if (!project.empty() && project.back() != '\\' && project.back() != '/')
        project += '/';
    return FileOrDirectoryExists(project + name) ? project + name : path;
}

// The picture in a located file. A missing file is told as not found; a file
// that is there but gives no picture is told once, naming it and why.
TRawBitmap LoadPictureFile(const std::string &path, const std::vector<std::string> &searched,
                           bool *found = nullptr)
{
    if (found)
        *found = FileOrDirectoryExists(path);
    if (!FileOrDirectoryExists(path)) {
        TellFileNotFound(path, searched);
        return TRawBitmap();
    }
    if (std::optional<TRawBitmap> kept = CachedPicture(path))
        return *kept;
    return LoadedOrTold<TRawBitmap>(kMessageTitle, [&] {
        RawPicture picture = LoadRawImageFile(path);
        if (picture.Refused()) {
            CountRefusedLoad();
            Tell(LangFormat(texts::ImagesRefused, {path, picture.refusal}));
            return TRawBitmap();
        }
        KeepPicture(path, picture.raw);
        return std::move(picture.raw);
    });
}

// An optional "-" and digits, saturated to 32 bits; nullopt for anything else
// ("-" alone, "3-4").
std::optional<std::int32_t> ReadInteger(const std::string &run)
{
    std::size_t i = 0;
    const bool negative = !run.empty() && run[0] == '-';
    if (negative)
        ++i;
    if (i == run.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < run.size(); ++i) {
        if (run[i] < '0' || run[i] > '9')
            return std::nullopt;
        value = std::min<std::int64_t>(value * 10 + (run[i] - '0'),
                                       std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1);
    }
    if (negative)
        value = -value;
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The first two numbers from `start`: runs of digits (and "-" when
// `withMinus`), each counted only when some other character follows it and
// only when it reads as an integer.
std::vector<std::int32_t> Numbers(const std::string &text, std::size_t start, bool withMinus)
{
    auto isNumberChar = [withMinus](char c) {
        return (c >= '0' && c <= '9') || (withMinus && c == '-');
    };
    std::vector<std::int32_t> numbers;
    std::size_t i = start;
    while (i < text.size() && numbers.size() < 2) {
        if (!isNumberChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < text.size() && isNumberChar(text[i]))
            ++i;
        if (i == text.size())
            break;
        if (const auto v = ReadInteger(text.substr(first, i - first)))
            numbers.push_back(*v);
    }
    return numbers;
}

// The file name between `openChar` and `closeChar` (or the end) and where
// the scan for numbers starts: after the closing character, or after the
// opening one without it.
std::pair<std::string, std::size_t> Delimited(const std::string &definition, char openChar,
                                              char closeChar)
{
    const std::size_t open = definition.find(openChar);
    const std::size_t close = definition.find(closeChar, open + 1);
    return {definition.substr(open + 1,
                              close == std::string::npos ? std::string::npos : close - open - 1),
            close == std::string::npos ? open + 1 : close + 1};
}

// A quoted name that ends in a picture's extension names a file, as
// `FONT f = "bigfont.pcx", 10, 16;` is written in real scripts; any other
// quoted name is a TrueType face.
bool QuotesAPictureFile(const std::string &definition)
{
    if (definition.find('"') == std::string::npos)
        return false;
    return IsPictureExtension(ExtractFileExt(Delimited(definition, '"', '"').first));
}

void LoadBitmapFont(TGSTCommon &channel, const std::string &definition, char openChar,
                    char closeChar, TFont &font)
{
    const auto [fileName, scanStart] = Delimited(definition, openChar, closeChar);
    std::vector<std::string> searched;
    const std::string path = LocatePicture(channel, fileName, searched);
    bool found = false;
    font.pixels = LoadPictureFile(path, searched, &found);
    if (!found)
        return;
    const std::vector<std::int32_t> numbers = Numbers(definition, scanStart, false);
    if (numbers.size() > 0)
        font.size = numbers[0];
    if (numbers.size() > 1)
        font.height = numbers[1];
    if (!font.pixels.empty()) {
        const std::int64_t pictureHeight = std::int64_t(font.pixels.front().size());
        // Without a character height the rows cannot be counted; such a font
        // is taken as one of few rows.
        font.kind = (font.height > 0 && pictureHeight / font.height > 4) ? 1 : 0;
    }
}

void LoadTrueTypeFont(const std::string &definition, TFont &font)
{
    font.kind = 2;
    const std::size_t open = definition.find('"');
    std::size_t scanStart = 0;
    if (open == std::string::npos) {
        font.face = definition;
    } else {
        const std::size_t close = definition.find('"', open + 1);
        font.face = definition.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                           : close - open - 1);
        if (close != std::string::npos)
            scanStart = close + 1;
    }
    const std::vector<std::int32_t> numbers = Numbers(definition, scanStart, true);
    if (numbers.size() > 0)
        font.size = numbers[0];
    if (numbers.size() > 1)
        font.style = std::uint8_t(numbers[1] & 3);
}

// Where the blank before `name` stands in `line` (both in lower case): a
// space or a tab, as "STRING\tname," is written in older scripts.
std::size_t BlankBeforeName(const std::string &line, const std::string &name)
{
    for (std::size_t at = line.find(name, 1); at != std::string::npos; at = line.find(name, at + 1))
        if (line[at - 1] == ' ' || line[at - 1] == '\t')
            return at - 1;
    return std::string::npos;
}

// The raw content of the string whose definition starts in `segment` at
// `from`; the rest of the source comes from `cursor`. A quotation mark right
// after a backslash does not close the string, except at the start of a line.
std::string StringContent(std::string segment, bool ended, std::size_t from, LineCursor &cursor)
{
    std::size_t open = segment.find('"', from);
    while (open == std::string::npos) {
        if (!cursor.ReadSegment(segment, ended))
            return std::string();
        open = segment.find('"');
    }
    std::string content;
    std::size_t start = open + 1;
    char before = '"';
    for (;;) {
        std::size_t close = std::string::npos;
        for (std::size_t j = start; j < segment.size(); ++j) {
            const char previous = j > start ? segment[j - 1] : before;
            if (segment[j] == '"' && previous != '\\') {
                close = j;
                break;
            }
        }
        if (close != std::string::npos) {
            content.append(segment, start, close - start);
            break;
        }
        content.append(segment, start, std::string::npos);
        if (content.size() >= MaxStringContentBytes)
            break;
        const bool lineEnded = ended;
        before = segment.size() > start ? segment.back() : before;
        if (!cursor.ReadSegment(segment, ended))
            break;
        if (lineEnded) {
            content += "\r\n";
            before = '\0';
        }
        start = 0;
    }
    if (content.size() > MaxStringContentBytes)
        content.resize(MaxStringContentBytes);
    return content;
}

struct BitmapPart {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// `BMAP b = <sheet.pcx>, 0, 0, 140, 20;` and `BMAP b <sheet.pcx> (0,0,140,20);`
// name the rectangle at x, y of that width and height: four numbers after the
// file name and before the statement's end. Any other count names the whole
// picture.
std::optional<BitmapPart> PartOfBmap(const std::string &line)
{
    std::string rest = line.substr(AfterBmapFileName(line));
    rest = rest.substr(0, std::min(rest.find(';'), rest.find("//")));
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < rest.size();) {
        const char c = rest[i];
        if (c == ',' || c == '(' || c == ')' || c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == '-'))
            ++i;
        const auto value = ReadInteger(rest.substr(first, i - first));
        if (!value)
            return std::nullopt;
        numbers.push_back(*value);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    return BitmapPart{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// The part, which lies within the picture.
TRawBitmap CutOut(const TRawBitmap &whole, const BitmapPart &part)
{
    std::unique_ptr<std::uint32_t[]> pixels(
        new std::uint32_t[std::size_t(part.width) * std::size_t(part.height)]);
    for (std::int32_t y = 0; y < part.height; ++y)
        std::copy_n(whole.Row(part.y + y) + part.x, part.width,
                    pixels.get() + std::size_t(y) * std::size_t(part.width));
    return TRawBitmap(part.width, part.height, std::move(pixels));
}

} // namespace

// "NULL" (or nothing) is how a script says "no bitmap" or "no font": there is
// nothing to look up, and no reason to tell the user it was not found.
bool NamesNothing(const std::string &name)
{
    const std::string_view trimmed = TrimBlanks(name);
    return trimmed.empty() || EqualsNoCase(trimmed, "NULL");
}

TRawBitmap LoadBmap(TGSTCommon &channel, const std::string &asked)
{
    if (NamesNothing(asked))
        return TRawBitmap();
    const AliasChain alias = ResolveAlias(channel, asked);
    if (alias.circle) {
        Tell(AliasCircleText("BMAP", alias));
        return TRawBitmap();
    }
    const std::string &name = alias.name;
    channel.ClearItems();
    channel.GetItems("bmap", name);
    if (channel.Items.empty()) {
        TellResourceNotFound("BMAP " + AliasSubject(alias));
        return TRawBitmap();
    }
    auto found = std::find_if(channel.Items.begin(), channel.Items.end(),
                              [&](const TGSTElement &e) { return EqualsNoCase(e.Name, name); });
    if (found == channel.Items.end())
        return TRawBitmap();
    const TGSTElement record = *found;

    std::string line;
    if (IsActiveScriptFile(record.FileName, channel.GetActiveScript(), EscapedColons::Every))
        line = ActiveEditorControl(channel).GetLine(record.Line);
    else
        line = ReadFileLine(LocateFile(channel, record.FileName), record.Line);

    std::vector<std::string> searched;
    const std::string path = LocatePicture(channel, BmapFileName(line), searched);
    const TRawBitmap whole = LoadPictureFile(path, searched);
    const std::optional<BitmapPart> part = PartOfBmap(line);
    if (!part || whole.empty())
        return whole;
    if (part->x < 0 || part->y < 0 || part->width <= 0 || part->height <= 0 ||
        std::int64_t(part->x) + part->width > whole.Width() ||
        std::int64_t(part->y) + part->height > whole.Height()) {
        Tell(LangFormat(texts::CodeInfosPartOutside,
                        {name, std::to_string(part->x), std::to_string(part->y),
                         std::to_string(part->width), std::to_string(part->height),
                         std::to_string(whole.Width()), std::to_string(whole.Height())}));
        return TRawBitmap();
    }
    return CutOut(whole, *part);
}

TRawBitmap LoadBmap(const std::string &name)
{
    return LoadBmap(Channel(), name);
}

TBmap LoadBmapRecord(TGSTCommon &channel, const std::string &name)
{
    TBmap bmap;
    bmap.pixels = LoadBmap(channel, name);
    bmap.name = name;
    return bmap;
}

TBmap LoadBmapRecord(const std::string &name)
{
    return LoadBmapRecord(Channel(), name);
}

void LoadFont(TGSTCommon &channel, const std::string &asked, TFont &font)
{
    font.name = asked;
    font.pixels.clear();
    if (NamesNothing(asked))
        return;
    const AliasChain alias = ResolveAlias(channel, asked);
    if (alias.circle) {
        Tell(AliasCircleText("Font", alias));
        return;
    }
    const std::string &name = alias.name;
    channel.ClearItems();
    channel.GetItems("fnt", name);
    if (channel.Items.empty())
        channel.GetItems("font", name);
    if (channel.Items.empty()) {
        TellResourceNotFound("Font " + AliasSubject(alias));
        return;
    }
    const std::string definition = channel.Items.front().Definition;
    if (definition.find('<') != std::string::npos)
        LoadBitmapFont(channel, definition, '<', '>', font);
    else if (QuotesAPictureFile(definition))
        LoadBitmapFont(channel, definition, '"', '"', font);
    else
        LoadTrueTypeFont(definition, font);
}

void LoadFont(const std::string &name, TFont &font)
{
    LoadFont(Channel(), name, font);
}

std::string LoadStrings(TGSTCommon &channel, const std::string &names, int count)
{
    const std::vector<std::string> pieces = StringEntries(names);
    const std::size_t used = std::min(pieces.size(), std::size_t(std::max(count, 0)));
    std::vector<AliasChain> aliases;
    for (std::size_t n = 0; n < used; ++n)
        aliases.push_back(StringLiteral(pieces[n]) || TrimBlanks(pieces[n]).empty()
                              ? AliasChain{pieces[n], {pieces[n]}, false}
                              : ResolveAlias(channel, std::string(TrimBlanks(pieces[n]))));

    channel.ClearItems();
    channel.GetItems("string");
    const std::string active = channel.GetActiveScript();
    const std::vector<TGSTElement> records = channel.Items;
    std::string result;

    std::optional<std::string> activeText;
    for (std::size_t n = 0; n < used; ++n) {
        if (const std::optional<std::string> literal = StringLiteral(pieces[n])) {
            result += *literal + "\r\n";
            continue;
        }
        if (aliases[n].circle) {
            Tell(AliasCircleText("String", aliases[n]));
            continue;
        }
        const std::string wanted = AsciiLowerCopy(TrimBlanks(aliases[n].name));
        for (const TGSTElement &record : records) {
            if (!EqualsNoCase(record.Name, wanted))
                continue;
            const bool isActive = IsActiveScriptFile(record.FileName, active);
            if (!isActive && !FileExists(record.FileName)) {
                Tell(LangFormat(texts::CodeInfosNoStringFile, {record.FileName}));
                continue;
            }

            QFile file;
            std::optional<LineCursor> cursor;
            if (isActive) {
                if (!activeText)
                    activeText = ActiveEditorControl(channel).GetText();
                cursor.emplace(*activeText);
            } else {
                OpenScriptFile(file, record.FileName);
                cursor.emplace(file, record.FileName);
            }
            bool ended = true;
            std::string line = FirstSegmentOfLine(*cursor, record.Line, ended);

            const std::size_t at = BlankBeforeName(AsciiLowerCopy(line), wanted);
            if (at == std::string::npos) {
                TellResourceNotFound(
                    "String " + (aliases[n].names.size() < 2 ? wanted : AliasSubject(aliases[n])));
                continue;
            }
            result += StringContent(std::move(line), ended, at, *cursor);
            result += "\r\n";
            break;
        }
    }

    result = ReplaceAll(result, "\\\"", "\"");
    result = ReplaceAll(result, "\\n", "\r\n");
    result = ReplaceAll(result, "\\N", "\r\n");
    result = ReplaceAll(result, "\\\\", "\\");
    return result;
}

std::string LoadStrings(const std::string &names, int count)
{
    return LoadStrings(Channel(), names, count);
}

} // namespace velkora
