#include "script/CodeInfosResources.h"

#include "model/causes.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/filepath.h"
#include "platform/globInfos.h"
#include "platform/textcase.h"
#include "platform/vocabulary.h"
#include "preview/multiFormat.h"
#include "script/CodeInfos.h"

#include <QFile>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>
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

std::string Trim(const std::string &s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

void ReplaceAll(std::string &s, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    s.swap(out);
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

void LoadBitmapFont(TGSTCommon &channel, const std::string &definition, TFont &font)
{
    const std::size_t open = definition.find('<');
    const std::size_t close = definition.find('>', open + 1);
    const std::string fileName = definition.substr(
        open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const std::size_t scanStart = close == std::string::npos ? open + 1 : close + 1;

    std::vector<std::string> searched;
    const std::string path = LocateFile(channel, fileName, &searched);
    if (!FileExists(path)) {
        TellFileNotFound(path, searched);
        return;
    }
    font.pixels =
        LoadedOrTold<TRawBitmap>(kMessageTitle, [&] { return BitmapToRaw(LoadImageFile(path)); });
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
    for (std::size_t at = line.find(name, 1); at != std::string::npos;
         at = line.find(name, at + 1))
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

} // namespace

// "NULL" (or nothing) is how a script says "no bitmap" or "no font": there is
// nothing to look up, and no reason to tell the user it was not found.
bool NamesNothing(const std::string &name)
{
    const std::string trimmed = Trim(name);
    return trimmed.empty() || EqualsNoCase(trimmed, "NULL");
}

TRawBitmap LoadBmap(TGSTCommon &channel, const std::string &name)
{
    if (NamesNothing(name))
        return TRawBitmap();
    channel.ClearItems();
    channel.GetItems("bmap", name);
    if (channel.Items.empty()) {
        TellResourceNotFound("BMAP " + name);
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
    const std::string path = LocateFile(channel, BmapFileName(line), &searched);
    if (!FileExists(path)) {
        TellFileNotFound(path, searched);
        return TRawBitmap();
    }
    return LoadedOrTold<TRawBitmap>(kMessageTitle,
                                    [&] { return BitmapToRaw(LoadImageFile(path)); });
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

void LoadFont(TGSTCommon &channel, const std::string &name, TFont &font)
{
    font.name = name;
    font.pixels.clear();
    if (NamesNothing(name))
        return;
    channel.ClearItems();
    channel.GetItems("fnt", name);
    if (channel.Items.empty())
        channel.GetItems("font", name);
    if (channel.Items.empty()) {
        TellResourceNotFound("Font " + name);
        return;
    }
    const std::string definition = channel.Items.front().Definition;
    if (definition.find('<') != std::string::npos)
        LoadBitmapFont(channel, definition, font);
    else
        LoadTrueTypeFont(definition, font);
}

void LoadFont(const std::string &name, TFont &font)
{
    LoadFont(Channel(), name, font);
}

std::string LoadStrings(TGSTCommon &channel, const std::string &names, int count)
{
    channel.ClearItems();
    channel.GetItems("string");
    const std::string active = channel.GetActiveScript();
    const std::vector<TGSTElement> records = channel.Items;
    std::string result;

    std::vector<std::string> pieces;
    Split(names, ',', pieces);
    const std::size_t used = std::min(pieces.size(), std::size_t(std::max(count, 0)));

    std::optional<std::string> activeText;
    for (std::size_t n = 0; n < used; ++n) {
        const std::string wanted = AsciiLowerCopy(Trim(pieces[n]));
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
                TellResourceNotFound("String " + wanted);
                continue;
            }
            result += StringContent(std::move(line), ended, at, *cursor);
            result += "\r\n";
            break;
        }
    }

    ReplaceAll(result, "\\\"", "\"");
    ReplaceAll(result, "\\n", "\r\n");
    ReplaceAll(result, "\\N", "\r\n");
    ReplaceAll(result, "\\\\", "\\");
    return result;
}

std::string LoadStrings(const std::string &names, int count)
{
    return LoadStrings(Channel(), names, count);
}

QFont FontForCellHeight(const std::string &face, int cellHeight, std::uint8_t style)
{
    // Keeps the font engine and the scaling below clear of overflow.
    constexpr int kLargest = 16384;
    QFont font(ToQString(face));
    font.setBold((style & 1) != 0);
    font.setItalic((style & 2) != 0);
    if (cellHeight == 0)
        return font;
    if (cellHeight < 0) {
        // A negative height is the em height, as for the drawing of texts.
        font.setPixelSize(int(std::min(-std::int64_t(cellHeight), std::int64_t(kLargest))));
        return font;
    }
    const int cell = std::min(cellHeight, kLargest);
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    if (measured > 0 && measured != cell) {
        const double scaled = std::round(double(cell) * cell / measured);
        font.setPixelSize(int(std::clamp(scaled, 1.0, double(kLargest))));
    }
    return font;
}

QSize FontCellSize(const TFont &font)
{
    if (font.kind != 2)
        return QSize(font.size, font.height);
    const QFontMetrics metrics(FontForCellHeight(font.face, font.size, font.style));
    return QSize(metrics.horizontalAdvance(QLatin1Char('9')), metrics.height());
}

} // namespace velkora
