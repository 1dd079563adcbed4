#include "wdlscanner.h"

#include <algorithm>
#include <utility>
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
    if (c.unicode() < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_';
    return c.isLetterOrNumber();
}

// The kind a keyword introduces ("include" among them), or null.
const QString *KindOf(QStringView keyword)
{
    static const QStringList kinds = KindWords() + QStringList{QStringLiteral("include")};
    static const QString function = QStringLiteral("function");
    static const QString action = QStringLiteral("action");
    const bool ascii = std::all_of(keyword.begin(), keyword.end(),
                                   [](QChar c) { return c.unicode() < 0x80; });
    // Only letters outside ASCII can lower to something of another length, so
    // those keywords take the general lowering; ASCII ones are not copied.
    const QString lowered = ascii ? QString() : keyword.toString().toLower();
    const QStringView word = ascii ? keyword : QStringView(lowered);
    const auto is = [&](const QString &kind) {
        return ascii ? word.compare(kind, Qt::CaseInsensitive) == 0 : word == kind;
    };
    if (is(function) || is(action))
        return &function;
    for (const QString &kind : kinds)
        if (is(kind))
            return &kind;
    return nullptr;
}

class Scanner
{
  public:
    explicit Scanner(const QString &text) : text_(text), clean_(text)
    {
        // A line starts after every LF and after every CR not followed by
        // one; indexOf searches many characters at a time.
        const QStringView all(text);
        qsizetype lf = all.indexOf(u'\n');
        qsizetype cr = all.indexOf(u'\r');
        while (lf >= 0 || cr >= 0) {
            if (cr >= 0 && (lf < 0 || cr < lf)) {
                if (cr + 1 != lf)
                    lineStarts_.push_back(cr + 1);
                cr = all.indexOf(u'\r', cr + 1);
            } else {
                lineStarts_.push_back(lf + 1);
                lf = all.indexOf(u'\n', lf + 1);
            }
        }
    }

    ScanResult Run()
    {
        StripComments();
        c_ = clean_.constData();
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
        QChar *out = clean_.data();
        for (qsizetype i = from; i < to; ++i)
            if (!IsLineEnd(out[i]))
                out[i] = u' ';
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
                    strings_.push_back({i, n});
                    return;
                }
                strings_.push_back({i, j + 1});
                i = j + 1;
                continue;
            }
            ++i;
        }
    }

    // FindStatements asks about ever later positions, so one cursor walks the
    // strings once.
    bool Quoted(qsizetype i)
    {
        while (nextString_ < strings_.size() && strings_[nextString_].second <= i)
            ++nextString_;
        return nextString_ < strings_.size() && strings_[nextString_].first <= i;
    }

    bool Is(qsizetype i, char16_t c) { return c_[i] == QChar(c) && !Quoted(i); }

    void FindStatements()
    {
        const qsizetype n = clean_.size();
        qsizetype i = 0;
        while (i < n) {
            if (c_[i].isSpace() || Is(i, u';') || Is(i, u'}')) {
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
        const QStringView clean(clean_);
        qsizetype p = start;
        while (p < end && IsIdentChar(c_[p]))
            ++p;
        if (p == start)
            return;
        const QStringView keyword = clean.mid(start, p - start);
        const QString *found = KindOf(keyword);
        if (!found)
            return;
        QString kind = *found;
        if (p < end && c_[p] == u'*') // pointer declarations of the newer syntax
            ++p;
        while (p < end && c_[p].isSpace())
            ++p;
        const qsizetype nameStart = p;
        QStringView name;
        if (kind == u"path" || kind == u"include") {
            if (p < end && (c_[p] == u'"' || c_[p] == u'<')) {
                const QChar close = c_[p] == u'"' ? QChar(u'"') : QChar(u'>');
                ++p;
                const qsizetype from = p;
                while (p < end && c_[p] != close && !IsLineEnd(c_[p]))
                    ++p;
                name = clean.mid(from, p - from);
                if (p < end && c_[p] == close)
                    ++p;
            } else {
                while (p < end && !c_[p].isSpace() && c_[p] != u';')
                    ++p;
                name = clean.mid(nameStart, p - nameStart);
            }
        } else {
            while (p < end && IsIdentChar(c_[p]))
                ++p;
            name = clean.mid(nameStart, p - nameStart);
        }
        if (name.isEmpty())
            return;
        const int line = LineOf(start);
        if (kind == u"include") {
            result_.includes.push_back({name.toString(), line});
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
            while (lineEnd < clean.size() && !IsLineEnd(c_[lineEnd]))
                ++lineEnd;
            definition = clean.mid(p, lineEnd - p).trimmed().toString();
        } else {
            definition = clean.mid(p, end - p).trimmed().toString();
        }
        if (kind == u"font" && IsPictureFont(definition))
            kind = QStringLiteral("fnt");
        result_.elements.push_back(
            {std::move(kind), keyword.toString(), name.toString(), std::move(definition), line});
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
    const QChar *c_ = nullptr; // clean_ once the comments are gone
    std::vector<std::pair<qsizetype, qsizetype>> strings_; // [from, to), in text order
    size_t nextString_ = 0;
    std::vector<qsizetype> lineStarts_;
    ScanResult result_;
};

} // namespace

ScanResult ScanScript(const QString &text)
{
    return Scanner(text).Run();
}

} // namespace velkora::host
