/*
 * Colours WDL scripts in a QScintilla editor. QScintilla calls styleText with a range of bytes; it
 * widens the range to whole lines and passes each line to StyleLine, which cuts it into runs and
 * hands them back as lengths with styles. What a line leaves open, a block comment or a string, is
 * the state passed to the next line, and it is also stored in the editor as that line's state so a
 * later call can start in the middle of the script.
 */
#include "wdllexer.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFontDatabase>
#include <QSet>

namespace velkora::host
{

namespace
{

const QSet<QByteArray> &Keywords()
{
    // Entries are in lower case, since StyleLine lowers a word before looking it up.
    static const QSet<QByteArray> words = {
        "action",   "bmap",     "dataview", "define",  "else",        "endif",     "entity",
        "fnt",      "font",     "function", "if",      "ifdef",       "ifelse",    "ifndef",
        "include",  "panel",    "path",     "return",  "skill",       "sound",     "string",
        "synonym",  "text",     "var",      "view",    "wait",        "while",     "button",
        "hslider",  "vslider",  "hbar",     "vbar",    "window",      "digits",    "flags",
        "layer",    "pos_x",    "pos_y",    "size_x",  "size_y",      "strings",   "index",
        "offset_x", "offset_y", "alpha",    "arc",     "aspect",      "fog",       "ambient",
        "genius",   "portal",   "on_click", "visible", "overlay",     "mouse_map", "refresh",
        "d3d",      "center_x", "center_y", "narrow",  "transparent", "condensed", "filter",
        "light",    "red",      "green",    "blue"};
    return words;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Bytes of UTF-8 sequences count as letters, so names with accents stay whole.
bool IsWordChar(char c)
{
    // The cast matters where char is signed: there a byte such as 0xC3 would compare as negative.
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The closing quote at or after `from`, or -1. As the host's index reads
// strings, a quote right after a backslash inside the string does not close
// it; `inside` is the first byte that belongs to the string.
int ClosingQuote(const QByteArray &s, int from, int inside)
{
    // With the text a\"b" searched from 0, the quote at 2 follows a backslash and is passed over,
    // and 4 is returned. With `inside` 0 on a continued string, a quote in the first byte closes
    // it.
    for (int j = from; j < s.size(); ++j)
        if (s[j] == '"' && !(j - 1 >= inside && s[j - 1] == '\\'))
            return j;
    return -1;
}

} // namespace

WdlLexer::WdlLexer(QObject *parent) : QsciLexerCustom(parent)
{
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setDefaultFont(mono);
    setFont(mono, -1);
}

QString WdlLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case String:
        return QStringLiteral("String");
    case Number:
        return QStringLiteral("Number");
    case Keyword:
        return QStringLiteral("Keyword");
    case FileName:
        return QStringLiteral("File name");
    }
    // QScintilla takes an empty description as the sign that a style number is not in use.
    return QString();
}

QColor WdlLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return QColor(0x00, 0x80, 0x00);
    case String:
        return QColor(0x7f, 0x00, 0x7f);
    case Number:
        return QColor(0x00, 0x7f, 0x7f);
    case Keyword:
        return QColor(0x00, 0x00, 0xb0);
    case FileName:
        return QColor(0x80, 0x40, 0x00);
    }
    return QColor(0x00, 0x00, 0x00);
}

WdlOpen WdlLexer::StyleLine(const QByteArray &s, WdlOpen open,
                            const std::function<void(int length, int style)> &out)
{
    // The runs follow one another without gaps and add up to the line's length, which the caller
    // relies on because styling moves on by exactly those lengths. The line must come without its
    // line end.
    const int n = int(s.size());
    int i = 0;
    const auto run = [&](int to, int style) {
        if (to > i)
            out(to - i, style);
        i = to;
    };
    if (open == WdlOpen::Comment) {
        const int close = int(s.indexOf("*/"));
        if (close < 0) {
            run(n, Comment);
            return WdlOpen::Comment;
        }
        run(close + 2, Comment);
    } else if (open == WdlOpen::String) {
        const int close = ClosingQuote(s, 0, 0);
        if (close < 0) {
            run(n, String);
            return WdlOpen::String;
        }
        run(close + 1, String);
    }
    // A '#' comments a line out only as its first non-blank character.
    bool lineStart = open == WdlOpen::Nothing;
    while (i < n) {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        int j = i + 1;
        // Blanks leave `lineStart` alone, so an indented '#' still begins a comment.
        if (IsBlank(c)) {
            while (j < n && IsBlank(s[j]))
                ++j;
            run(j, Default);
            continue;
        }
        if ((lineStart && c == '#') || (c == '/' && next == '/')) {
            run(n, Comment);
            return WdlOpen::Nothing;
        }
        lineStart = false;
        if (c == '/' && next == '*') {
            // The search starts behind the opening pair, so its '*' cannot also serve in the
            // closing pair.
            const int close = int(s.indexOf("*/", i + 2));
            if (close < 0) {
                run(n, Comment);
                return WdlOpen::Comment;
            }
            run(close + 2, Comment);
        } else if (c == '"') {
            const int close = ClosingQuote(s, i + 1, i + 1);
            if (close < 0) {
                run(n, String);
                return WdlOpen::String;
            }
            run(close + 1, String);
        } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
            // Letters are taken too, so 0x1F and 1.5e3 are single runs, while 1e-3 gives 1e, then
            // the '-', then 3.
            while (j < n && (IsWordChar(s[j]) || s[j] == '.'))
                ++j;
            run(j, Number);
        } else if (IsWordChar(c)) {
            while (j < n && IsWordChar(s[j]))
                ++j;
            run(j, Keywords().contains(s.mid(i, j - i).toLower()) ? Keyword : Default);
        } else if (c == '<') {
            while (j < n && !IsBlank(s[j]) && s[j] != '<' && s[j] != '>' && s[j] != ';')
                ++j;
            // <a.pcx> becomes one file name run with its brackets. If a blank, ';', another '<' or
            // the line's end comes first, or nothing stands between the brackets, just the '<' is
            // consumed, as in a < b.
            run(j < n && s[j] == '>' && j > i + 1 ? j + 1 : i + 1,
                j < n && s[j] == '>' && j > i + 1 ? FileName : Default);
        } else {
            run(j, Default);
        }
    }
    return WdlOpen::Nothing;
}

void WdlLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    // Styling starts at a line's start, in the state the line before left.
    const int firstLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    const int lineCount = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    const int length = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    WdlOpen open =
        firstLine > 0
            ? WdlOpen(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1))
            : WdlOpen::Nothing;
    startStyling(int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine)));
    for (int line = firstLine; line <= lastLine && line < lineCount; ++line) {
        const int from = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
        const int to = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        const int next =
            line + 1 < lineCount
                ? int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
                : length;
        // SCI_GETTEXTRANGE writes a closing zero byte after the text, so the buffer has one byte
        // more, which is then cut off.
        QByteArray bytes(to - from + 1, '\0');
        ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(from), long(to), bytes.data());
        bytes.chop(1);
        open = StyleLine(bytes, open, [this](int n, int style) { setStyling(n, style); });
        // The line end is styled too, two bytes for CR LF, so that styling stands at the next
        // line's start when the loop goes on.
        if (next > to)
            setStyling(next - to, open == WdlOpen::Comment  ? Comment
                                  : open == WdlOpen::String ? String
                                                            : Default);
        // Read back above, as the state of firstLine - 1, when styling resumes at the next line.
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, int(open));
    }
}

} // namespace velkora::host
