#include "wdlscanner.h"

#include <algorithm>
#include <vector>

namespace velkora::host
{

const QStringList &KindWords()
{
    static const QStringList words = {"text",   "panel", "view",     "bmap",   "font",     "fnt",
                                      "string", "path",  "dataview", "entity", "function", "var"};
    return words;
}

namespace
{

bool IsLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v';
}
bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class Scanner
{
  public:
    explicit Scanner(const QString &text) : text_(text), clean_(text), quoted_(text.size(), 0)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n' ||
                (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
                lineStarts_.push_back(i + 1);
        }
    }

    ScanResult Run()
    {
        StripComments();
        FindStatements();
        return std::move(result_);
    }

  private:
    int LineOf(qsizetype pos) const
    {
        return int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos) -
                   lineStarts_.begin());
    }

    void Blank(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i)
            if (!IsLineEnd(clean_[i]))
                clean_[i] = u' ';
    }

    qsizetype EndOfLine(qsizetype from) const
    {
        while (from < text_.size() && !IsLineEnd(text_[from]))
            ++from;
        return from;
    }

    // Comments become blanks (line ends kept, so positions and lines stay);
    // string literals are marked so that their braces and semicolons count
    // for nothing.
    void StripComments()
    {
        const qsizetype n = text_.size();
        bool lineStart = true;
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text_[i];
            if (IsLineEnd(c)) {
                lineStart = true;
                ++i;
                continue;
            }
            if (IsBlank(c)) {
                ++i;
                continue;
            }
            const QChar next = i + 1 < n ? text_[i + 1] : QChar();
            if ((lineStart && c == u'#') || (c == u'/' && next == u'/')) {
                const qsizetype end = EndOfLine(i);
                Blank(i, end);
                i = end;
                continue;
            }
            lineStart = false;
            if (c == u'/' && next == u'*') {
                const qsizetype close = text_.indexOf(QLatin1String("*/"), i + 2);
                if (close < 0) {
                    result_.problems
                        << QStringLiteral("line %1: comment not closed").arg(LineOf(i) + 1);
                    Blank(i, n);
                    return;
                }
                Blank(i, close + 2);
                i = close + 2;
                continue;
            }
            if (c == u'"') {
                qsizetype j = i + 1;
                // A quote directly after a backslash on the same line does not
                // close the string.
                while (j < n && !(text_[j] == u'"' && !(text_[j - 1] == u'\\' && j - 1 > i)))
                    ++j;
                if (j >= n) {
                    result_.problems
                        << QStringLiteral("line %1: string not closed").arg(LineOf(i) + 1);
                    std::fill(quoted_.begin() + i, quoted_.end(), 1);
                    return;
                }
                std::fill(quoted_.begin() + i, quoted_.begin() + j + 1, 1);
                i = j + 1;
                continue;
            }
            ++i;
        }
    }

    bool Is(qsizetype i, char16_t c) const { return clean_[i] == QChar(c) && !quoted_[i]; }

    void FindStatements()
    {
        const qsizetype n = clean_.size();
        qsizetype i = 0;
        while (i < n) {
            if (clean_[i].isSpace() || Is(i, u';') || Is(i, u'}')) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            qsizetype j = i;
            while (j < n && !Is(j, u';') && !Is(j, u'{') && !Is(j, u'}'))
                ++j;
            if (j < n && Is(j, u'{')) {
                Statement(start, j, true);
                int depth = 0;
                qsizetype k = j;
                for (; k < n; ++k) {
                    if (Is(k, u'{'))
                        ++depth;
                    else if (Is(k, u'}') && --depth == 0)
                        break;
                }
                i = k + 1;
            } else {
                // The end of the statement: its ";" (kept in the definition),
                // or what stops it without one.
                const qsizetype end = (j < n && Is(j, u';')) ? j + 1 : j;
                Statement(start, end, false);
                i = (j < n && Is(j, u';')) ? j + 1 : j;
                if (j < n && Is(j, u'}'))
                    i = j + 1;
            }
        }
    }

    void Statement(qsizetype start, qsizetype end, bool block)
    {
        qsizetype p = start;
        while (p < end && IsIdentChar(clean_[p]))
            ++p;
        if (p == start)
            return;
        const QString keyword = clean_.mid(start, p - start);
        const QString word = keyword.toLower();
        QString kind;
        if (word == u"function" || word == u"action")
            kind = QStringLiteral("function");
        else if (word == u"include" || word == u"font" || KindWords().contains(word))
            kind = word;
        if (kind.isEmpty())
            return;
        if (p < end && clean_[p] == u'*') // pointer declarations of the newer syntax
            ++p;
        while (p < end && clean_[p].isSpace())
            ++p;
        const qsizetype nameStart = p;
        QString name;
        if (kind == u"path" || kind == u"include") {
            if (p < end && (clean_[p] == u'"' || clean_[p] == u'<')) {
                const QChar close = clean_[p] == u'"' ? QChar(u'"') : QChar(u'>');
                ++p;
                const qsizetype from = p;
                while (p < end && clean_[p] != close && !IsLineEnd(clean_[p]))
                    ++p;
                name = clean_.mid(from, p - from);
                if (p < end && clean_[p] == close)
                    ++p;
            } else {
                while (p < end && !clean_[p].isSpace() && clean_[p] != u';')
                    ++p;
                name = clean_.mid(nameStart, p - nameStart);
            }
        } else {
            while (p < end && IsIdentChar(clean_[p]))
                ++p;
            name = clean_.mid(nameStart, p - nameStart);
        }
        if (name.isEmpty())
            return;
        const int line = LineOf(start);
        if (kind == u"include") {
            result_.includes.push_back({name, line});
            return;
        }
        // Declarations without a body define nothing for the block kinds.
        const bool blockKind = kind == u"text" || kind == u"panel" || kind == u"view" ||
                               kind == u"dataview" || kind == u"entity" || kind == u"function";
        if (blockKind != block)
            return;
        QString definition;
        if (block) {
            qsizetype lineEnd = p;
            while (lineEnd < clean_.size() && !IsLineEnd(clean_[lineEnd]))
                ++lineEnd;
            definition = clean_.mid(p, lineEnd - p).trimmed();
        } else {
            definition = clean_.mid(p, end - p).trimmed();
        }
        if (kind == u"font" && IsPictureFont(definition))
            kind = QStringLiteral("fnt");
        result_.elements.push_back({kind, keyword, name, definition, line});
    }

    static bool IsPictureFont(const QString &definition)
    {
        if (definition.contains(u'<'))
            return true;
        const qsizetype open = definition.indexOf(u'"');
        if (open < 0)
            return false;
        qsizetype close = definition.indexOf(u'"', open + 1);
        if (close < 0)
            close = definition.size();
        const QString file = definition.mid(open + 1, close - open - 1).trimmed().toLower();
        return file.endsWith(u".pcx") || file.endsWith(u".bmp") || file.endsWith(u".tga");
    }

    const QString &text_;
    QString clean_;
    std::vector<char> quoted_;
    std::vector<qsizetype> lineStarts_;
    ScanResult result_;
};

} // namespace

ScanResult ScanScript(const QString &text)
{
    return Scanner(text).Run();
}

} // namespace velkora::host
