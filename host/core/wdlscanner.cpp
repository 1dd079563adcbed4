/*
 * Turns the text of a script into a list of its top-level definitions, includes, comments and
 * problems in one forward pass. ScanScript hands the text to a Scanner, whose FindStatements
 * records comments as it meets them and passes each finished statement of a known kind to
 * ReadStatement. A block is stored there with an empty definition, which FinishDefinitions fills
 * in once the pass has gone beyond the header line. Elements and comments are kept as positions in
 * the result's own text, and the view and string functions blank the comments when a span is read.
 * All of this relies on the comments being stored in text order.
 */
#include "wdlscanner.h"

#include "charsearch.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string_view>
#include <utility>

namespace velkora::host
{

// A word's position here is its kind number, so the order must match the Kind enum below. "action"
// is absent because AsciiKindOf maps it to kFunction, and "include" because it produces no
// element.
const QStringList &KindWords()
{
    static const QStringList words = {"text",     "panel",  "view",  "bmap",     "font",
                                      "fnt",      "string", "path",  "dataview", "entity",
                                      "function", "var",    "define"};
    return words;
}

// Compares whole words with letter case ignored. Unlike KindOf, it returns -1 for "action" and
// "include", which are not in the list.
int KindIndex(QStringView word)
{
    const QStringList &words = KindWords();
    for (int i = 0; i < words.size(); ++i)
        if (word.compare(words[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace
{

// Indexes into KindWords(), and the include statement after them.
enum Kind : int {
    kText,
    kPanel,
    kView,
    kBmap,
    kFont,
    kFnt,
    kString,
    kPath,
    kDataview,
    kEntity,
    kFunction,
    kVar,
    kDefine,
    // Lies one past the last index of KindWords(), so it must not reach an element's kind;
    // ReadStatement returns before that.
    kInclude,
};

// Statements of these kinds are read when a '{' ends them, the others when a semicolon, a '}' or
// the end of the text does. So "function f();" yields no element, while "function f() {" does.
bool IsBlockKind(int kind)
{
    return kind == kText || kind == kPanel || kind == kView || kind == kDataview ||
           kind == kEntity || kind == kFunction;
}

bool IsLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v';
}
bool IsSpace(char16_t c)
{
    return QChar::isSpace(c);
}
// Looks at single UTF-16 units, so a letter stored as a surrogate pair does not count as part of a
// word.
bool IsIdentChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_';
    return QChar::isLetterOrNumber(c);
}

// Up to eight ASCII characters in one number, the first lowest; identifier
// characters are never zero, so words of different lengths differ.
constexpr uint64_t Packed(std::string_view word)
{
    // "fnt" gives 0x66 | 0x6E << 8 | 0x74 << 16 = 0x746E66. A keyword of more than eight
    // characters would shift by 64 bits, which a constant expression rejects at compile time.
    uint64_t packed = 0;
    for (size_t i = 0; i < word.size(); ++i)
        packed |= uint64_t(uint8_t(word[i])) << (8 * i);
    return packed;
}

// The kind an ASCII keyword introduces, letter case ignored, or -1.
int AsciiKindOf(const char16_t *word, qsizetype size)
{
    struct Entry {
        uint64_t word;
        int kind;
    };
    static constexpr Entry kEntries[] = {
        {Packed("text"), kText},         {Packed("panel"), kPanel},
        {Packed("view"), kView},         {Packed("bmap"), kBmap},
        {Packed("font"), kFont},         {Packed("fnt"), kFnt},
        {Packed("string"), kString},     {Packed("path"), kPath},
        {Packed("dataview"), kDataview}, {Packed("entity"), kEntity},
        {Packed("function"), kFunction}, {Packed("action"), kFunction},
        {Packed("var"), kVar},           {Packed("define"), kDefine},
        {Packed("include"), kInclude}};
    // The shortest keywords have three characters and the longest eight; the upper limit also
    // keeps the shift below at 56 bits or less.
    if (size < 3 || size > 8)
        return -1;
    uint64_t lowered = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = word[i];
        // Each character must be below 0x80, as KindOf makes sure; a larger one could spill into
        // the bits of its neighbour.
        lowered |= uint64_t(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) << (8 * i);
    }
    for (const Entry &e : kEntries)
        if (e.word == lowered)
            return e.kind;
    return -1;
}

// The kind a keyword introduces ("include" among them), or -1.
int KindOf(QStringView keyword)
{
    const auto ascii = [](QStringView w) {
        return std::all_of(w.begin(), w.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (ascii(keyword))
        return AsciiKindOf(keyword.utf16(), keyword.size());
    // Only letters outside ASCII can lower to something of another length.
    const QString lowered = keyword.toString().toLower();
    return ascii(lowered) ? AsciiKindOf(QStringView(lowered).utf16(), lowered.size()) : -1;
}

enum CharClass : uint8_t { Other, Blank, Lf, Cr, Hash, Slash, Quote, Semicolon, Open, Close };

// Characters not set here stay zero, which is Other, so Other has to remain the first enumerator.
constexpr std::array<uint8_t, 128> kClasses = [] {
    std::array<uint8_t, 128> t{};
    t[' '] = t['\t'] = t['\f'] = t['\v'] = Blank;
    t['\n'] = Lf;
    t['\r'] = Cr;
    t['#'] = Hash;
    t['/'] = Slash;
    t['"'] = Quote;
    t[';'] = Semicolon;
    t['{'] = Open;
    t['}'] = Close;
    return t;
}();

CharClass ClassOf(char16_t c)
{
    return c < 128 ? CharClass(kClasses[c]) : Other;
}

// Positions below kMaxScanLength.
TextSpan Span(qsizetype begin, qsizetype end)
{
    return {int(begin), int(end)};
}

// Characters [start, limit) of the text with the comments in them blanked
// (their line ends kept), read by text position.
class CleanWindow
{
  public:
    // firstComment must be the index of the first comment that ends after start. The scratch
    // buffer belongs to the caller and must outlive the window unchanged, because base_ may point
    // into it.
    CleanWindow(const ScanResult &scan, qsizetype start, qsizetype limit, size_t firstComment,
                std::u16string &scratch)
        : start_(start)
    {
        const char16_t *text = QStringView(scan.text).utf16();
        const std::vector<TextSpan> &comments = scan.comments;
        // Without a comment in the window the text is read in place and nothing is copied.
        if (firstComment >= comments.size() || comments[firstComment].begin >= limit) {
            base_ = text + start;
            return;
        }
        scratch.assign(text + start, text + limit);
        for (size_t i = firstComment; i < comments.size() && comments[i].begin < limit; ++i) {
            // A comment may begin before the window or run on past it, so both ends are clipped to
            // stay inside the copy.
            const qsizetype from = std::max<qsizetype>(comments[i].begin, start);
            const qsizetype to = std::min<qsizetype>(comments[i].end, limit);
            for (qsizetype p = from; p < to; ++p)
                if (!IsLineEnd(scratch[size_t(p - start)]))
                    scratch[size_t(p - start)] = u' ';
        }
        base_ = scratch.data();
        blanked_ = true;
    }

    // Takes a position in the whole text, not an offset into the window, and does no range check;
    // pos must lie in [start, limit).
    char16_t operator[](qsizetype pos) const { return base_[pos - start_]; }
    // Whether a comment reaches into the window.
    bool blanked() const { return blanked_; }

    // [from, to) without the spaces at either end.
    TextSpan Trimmed(qsizetype from, qsizetype to) const
    {
        while (from < to && IsSpace((*this)[from]))
            ++from;
        while (to > from && IsSpace((*this)[to - 1]))
            --to;
        return Span(from, to);
    }

    // True when the definition holds a '<' anywhere, or when its first quoted name ends in one of
    // the three picture extensions. So = "a.PCX", 8, 10; is a picture font and = "Arial#20"; is
    // not. A quote left open runs to the end of the definition.
    bool IsPictureFont(TextSpan definition) const
    {
        const auto find = [&](char16_t c, qsizetype from) {
            for (qsizetype p = from; p < definition.end; ++p)
                if ((*this)[p] == c)
                    return p;
            return qsizetype(-1);
        };
        if (find(u'<', definition.begin) >= 0)
            return true;
        const qsizetype open = find(u'"', definition.begin);
        if (open < 0)
            return false;
        qsizetype close = find(u'"', open + 1);
        if (close < 0)
            close = definition.end;
        const TextSpan file = Trimmed(open + 1, close);
        const QStringView name(base_ + (file.begin - start_), file.end - file.begin);
        return name.endsWith(u".pcx", Qt::CaseInsensitive) ||
               name.endsWith(u".bmp", Qt::CaseInsensitive) ||
               name.endsWith(u".tga", Qt::CaseInsensitive);
    }

  private:
    const char16_t *base_ = nullptr;
    qsizetype start_;
    bool blanked_ = false;
};

// One pass over the text finds the comments, strings and top-level
// statements and counts the lines. A statement that starts with a kind word
// is read when it ends, all comments in it known by then; a block's
// definition, which runs on to the end of its header line, once the pass is
// past that line end.
class Scanner
{
  public:
    explicit Scanner(const QString &text)
    {
        result_.text = text;
        // Points into result_.text, which therefore must not be modified until the pass is done.
        s_ = QStringView(result_.text).utf16();
        n_ = result_.text.size();
        // Room for a definition every two lines or so, given back below when
        // the script has far fewer.
        result_.elements.reserve(size_t(n_ / 64));
    }

    ScanResult Run()
    {
        FindStatements();
        // The loop can end before a header line on the last line of the text is dealt with. No
        // limit lies beyond n_, so this call completes whatever is still pending.
        FinishDefinitions(n_);
        if (result_.elements.capacity() > 2 * result_.elements.size())
            result_.elements.shrink_to_fit();
        // Moves the result out, so a Scanner is good for one Run.
        return std::move(result_);
    }

  private:
    struct Statement {
        qsizetype start = 0;
        // Equals start when the statement begins with a character that cannot be part of a word;
        // the kind is then -1.
        qsizetype keywordEnd = 0;
        int kind = -1;
        // Counted from zero, whereas the problem messages add one.
        int line = 0;
    };
    // A block whose definition waits for the comments up to limit.
    struct PendingDefinition {
        size_t element;
        qsizetype from;
        qsizetype limit;
        size_t firstComment; // none before it ends after from
    };

    // Whether only blanks stand between the line's start and pos.
    bool AtLineStart(qsizetype pos) const
    {
        while (pos > 0 && IsBlank(s_[pos - 1]))
            --pos;
        return pos == 0 || IsLineEnd(s_[pos - 1]);
    }

    // The first comment that ends after pos; asked for ever later positions.
    size_t FirstCommentAfter(qsizetype pos)
    {
        // The index moves forward and never back, so all calls together pass over each comment at
        // most once. When no comment ends after pos, the result is comments.size(), the index the
        // next recorded comment will get, and so it stays right as comments are added.
        while (nextComment_ < result_.comments.size() && result_.comments[nextComment_].end <= pos)
            ++nextComment_;
        return nextComment_;
    }

    void FindStatements()
    {
        const char16_t *const s = s_;
        const qsizetype n = n_;
        // InStatement lasts from a statement's first character to the ';', '{' or '}' that ends
        // it, InBlock to the matching '}'. Nothing inside a block starts a statement, so
        // declarations there are not listed.
        enum class Mode { Between, InStatement, InBlock } mode = Mode::Between;
        Statement st;
        int depth = 0;
        int line = 0;
        qsizetype i = 0;
        // Reads the leading word ahead without moving i. The pass goes over the word again, which
        // is harmless as it contains no character that the search stops at.
        const auto begin = [&](qsizetype at) {
            qsizetype p = at;
            while (p < n && IsIdentChar(s[p]))
                ++p;
            st = {at, p, p > at ? KindOf(QStringView(s + at, p - at)) : -1, line};
            mode = Mode::InStatement;
        };
        // The position is exclusive. An include is read whatever ends it; any other kind must
        // match the way it ended, and otherwise the statement is dropped.
        const auto end = [&](qsizetype at, bool block) {
            mode = Mode::Between;
            if (st.kind >= 0 && (st.kind == kInclude || IsBlockKind(st.kind) == block))
                ReadStatement(st, at, block);
        };
        while (i < n) {
            // Once i has reached the limit, every comment that begins before it has been recorded,
            // which is what FinishDefinitions needs.
            if (!pending_.empty() && i >= pending_.front().limit)
                FinishDefinitions(i);
            // Most characters of a statement or block change nothing.
            if (mode == Mode::InStatement)
                i = FindFirstOf<u'\n', u'\r', u'#', u'/', u'"', u';', u'{', u'}'>(s, i, n);
            else if (mode == Mode::InBlock)
                i = FindFirstOf<u'\n', u'\r', u'#', u'/', u'"', u'{', u'}'>(s, i, n);
            if (i == n)
                break;
            const char16_t c = s[i];
            CharClass k = ClassOf(c);
            // Further along a line, '#' is an ordinary character and does not hide the rest of the
            // line.
            if (k == Hash && !AtLineStart(i))
                k = Other;
            if (k == Slash) {
                const char16_t next = i + 1 < n ? s[i + 1] : u'\0';
                k = next == u'/' ? Hash : next == u'*' ? Slash : Other;
            }
            switch (k) {
            case Other:
                // Spaces outside ASCII are classed as Other too, and must not open a statement.
                if (mode == Mode::Between && !(c >= 0x80 && IsSpace(c)))
                    begin(i);
                ++i;
                break;
            case Blank:
                ++i;
                break;
            case Lf:
                ++line;
                ++i;
                break;
            case Cr:
                ++line;
                // "\r\n" is one line end, so both characters are skipped together to keep the line
                // count right.
                i += i + 1 < n && s[i + 1] == u'\n' ? 2 : 1;
                break;
            case Hash: { // a comment to the end of the line
                const qsizetype to = FindLineEnd(s, i, n);
                result_.comments.push_back(Span(i, to));
                // Stops at the line end itself, which the next round then counts.
                i = to;
                break;
            }
            case Slash: { // a comment to "*/"
                const qsizetype from = i;
                const int startLine = line;
                qsizetype p = i + 2;
                for (;;) {
                    p = FindFirstOf<u'*', u'\n', u'\r'>(s, p, n);
                    // The closing mark needs two characters, so a stop at the last one already
                    // means it is missing. This also keeps the reads of s[p + 1] below inside the
                    // text.
                    if (p >= n - 1)
                        break;
                    if (s[p] == u'*' && s[p + 1] == u'/')
                        break;
                    // In "\r\n" the '\r' is passed over and the '\n' counted, so the pair adds one
                    // line.
                    if (s[p] == u'\n' || (s[p] == u'\r' && s[p + 1] != u'\n'))
                        ++line;
                    ++p;
                }
                if (p >= n - 1) {
                    result_.problems
                        << QStringLiteral("line %1: comment not closed").arg(startLine + 1);
                    result_.comments.push_back(Span(from, n));
                    i = n;
                    break;
                }
                result_.comments.push_back(Span(from, p + 2));
                i = p + 2;
                break;
            }
            case Quote: {
                if (mode == Mode::Between)
                    begin(i);
                // A quote directly after a backslash does not close the
                // string, unless that backslash is the opening quote's.
                const int startLine = line;
                qsizetype j = i + 1;
                for (;;) {
                    j = FindFirstOf<u'"', u'\n', u'\r'>(s, j, n);
                    if (j >= n)
                        break;
                    const char16_t d = s[j];
                    if (d == u'"' && !(s[j - 1] == u'\\' && j - 1 > i))
                        break;
                    if (d == u'\n' || (d == u'\r' && !(j + 1 < n && s[j + 1] == u'\n')))
                        ++line;
                    ++j;
                }
                if (j >= n) {
                    result_.problems
                        << QStringLiteral("line %1: string not closed").arg(startLine + 1);
                    // The statement around the open string is still ended after the loop, so a
                    // definition cut off this way can be listed.
                    i = n;
                    break;
                }
                i = j + 1;
                break;
            }
            case Semicolon:
                // Passing i + 1 keeps the semicolon in the definition; DefineTarget expects that
                // it may be there.
                if (mode == Mode::InStatement)
                    end(i + 1, false);
                ++i;
                break;
            case Open:
                // A '{' with no statement before it gets kind -1, so end() ignores it and the
                // braces are skipped as an unnamed block.
                if (mode == Mode::Between) {
                    st.kind = -1;
                    mode = Mode::InStatement;
                }
                if (mode == Mode::InStatement) {
                    end(i, true);
                    mode = Mode::InBlock;
                    depth = 0;
                }
                ++depth;
                ++i;
                break;
            case Close:
                // A '}' ends a statement that lacks its semicolon and stays out of its definition.
                // Outside statements and blocks it is passed over, leaving the depth alone.
                if (mode == Mode::InStatement)
                    end(i, false);
                else if (mode == Mode::InBlock && --depth == 0)
                    mode = Mode::Between;
                ++i;
                break;
            }
        }
        if (mode == Mode::InStatement)
            end(n, false);
    }

    // Reads the name and definition of a statement spanning [st.start, end). The spans it stores
    // are positions in the original text, which works because blanking a comment keeps every
    // character's place.
    void ReadStatement(const Statement &st, qsizetype end, bool block)
    {
        std::u16string &scratch = scratch_;
        const CleanWindow c(result_, st.start, end, FirstCommentAfter(st.start), scratch);
        qsizetype p = st.keywordEnd;
        // The star must touch the keyword: "panel* p" gives the name "p".
        if (p < end && c[p] == u'*') // pointer declarations of the newer syntax
            ++p;
        while (p < end && IsSpace(c[p]))
            ++p;
        const qsizetype nameStart = p;
        TextSpan name;
        // These two take a file or folder name, which may contain characters no identifier has.
        // The quotes or angle brackets stay out of the name, and one left open ends at the line
        // end. Without them the name runs to a space or semicolon.
        if (st.kind == kPath || st.kind == kInclude) {
            if (p < end && (c[p] == u'"' || c[p] == u'<')) {
                const char16_t close = c[p] == u'"' ? u'"' : u'>';
                ++p;
                const qsizetype from = p;
                while (p < end && c[p] != close && !IsLineEnd(c[p]))
                    ++p;
                name = Span(from, p);
                if (p < end && c[p] == close)
                    ++p;
            } else {
                while (p < end && !IsSpace(c[p]) && c[p] != u';')
                    ++p;
                name = Span(nameStart, p);
            }
        } else {
            while (p < end && IsIdentChar(c[p]))
                ++p;
            name = Span(nameStart, p);
        }
        // A statement without a name is dropped without a problem being reported.
        if (name.begin == name.end)
            return;
        if (st.kind == kInclude) {
            result_.includes.push_back({result_.string(name), st.line});
            return;
        }
        if (block) {
            // The header line can run on past the '{', so its end is searched in the raw text:
            // "function f(x) { y(); }" gets the definition "(x) { y(); }". The element is
            // remembered by index because the vector may move its contents as it grows.
            pending_.push_back(
                {result_.elements.size(), p, FindLineEnd(s_, p, n_), FirstCommentAfter(st.start)});
            result_.elements.push_back({quint8(st.kind), c.blanked(), st.line,
                                        Span(st.start, st.keywordEnd), name, Span(p, p)});
            return;
        }
        const TextSpan definition = c.Trimmed(p, end);
        int kind = st.kind;
        // A font made from a picture is listed under the same kind as the "fnt" keyword.
        if (kind == kFont && c.IsPictureFont(definition))
            kind = kFnt;
        result_.elements.push_back(
            {quint8(kind), c.blanked(), st.line, Span(st.start, st.keywordEnd), name, definition});
    }

    // The definitions of the blocks whose header line ends before pos.
    void FinishDefinitions(qsizetype pos)
    {
        while (!pending_.empty() && pending_.front().limit <= pos) {
            const PendingDefinition &d = pending_.front();
            size_t comment = d.firstComment;
            // The remembered index was taken from the start of the statement, so comments that end
            // before the definition begins are skipped first, as CleanWindow requires.
            while (comment < result_.comments.size() && result_.comments[comment].end <= d.from)
                ++comment;
            const CleanWindow c(result_, d.from, d.limit, comment, scratch_);
            ScannedElement &e = result_.elements[d.element];
            e.definition = c.Trimmed(d.from, d.limit);
            // Keeps a flag set earlier, since a comment may stand between the keyword and the
            // name.
            e.commented = e.commented || c.blanked();
            pending_.pop_front();
        }
    }

    const char16_t *s_ = nullptr;
    qsizetype n_ = 0;
    size_t nextComment_ = 0;
    // Blocks are added in text order and their limits do not decrease, so looking at the front is
    // enough.
    std::deque<PendingDefinition> pending_;
    // Shared by ReadStatement and FinishDefinitions to reuse its memory. Their windows are never
    // alive at the same time; a second one would overwrite the first one's text.
    std::u16string scratch_;
    ScanResult result_;
};

} // namespace

// The result points into the text, or into *scratch when a comment overlaps the span, so both must
// outlive it. Its length equals the span's, so an offset in it plus span.begin is a position in
// the text.
QStringView ScanResult::view(TextSpan span, QString *scratch) const
{
    const QStringView part = QStringView(text).sliced(span.begin, span.end - span.begin);
    // The comments are sorted and do not overlap, so a binary search by their ends finds the first
    // one that ends after the span begins.
    auto it = std::upper_bound(comments.begin(), comments.end(), span.begin,
                               [](int pos, const TextSpan &c) { return pos < c.end; });
    if (it == comments.end() || it->begin >= span.end)
        return part;
    *scratch = part.toString();
    QChar *out = scratch->data();
    for (; it != comments.end() && it->begin < span.end; ++it) {
        const int to = std::min(it->end, span.end);
        for (int p = std::max(it->begin, span.begin); p < to; ++p)
            if (!IsLineEnd(out[p - span.begin].unicode()))
                out[p - span.begin] = u' ';
    }
    return *scratch;
}

// The flag saves the search for an element without comments. It covers the text from the keyword
// to the end of the definition, so the span should lie within that.
QStringView ScanResult::view(const ScannedElement &e, TextSpan span, QString *scratch) const
{
    return e.commented ? view(span, scratch)
                       : QStringView(text).sliced(span.begin, span.end - span.begin);
}

QString ScanResult::string(const ScannedElement &e, TextSpan span) const
{
    return e.commented ? string(span)
                       : QStringView(text).sliced(span.begin, span.end - span.begin).toString();
}

QString ScanResult::string(TextSpan span) const
{
    QString scratch;
    const QStringView part = view(span, &scratch);
    // view() leaves scratch null when it blanks nothing, and the text is then copied here.
    return scratch.isNull() ? part.toString() : scratch;
}

// Returns the name when the definition is a single word, after an optional ',' or '=' and before
// an optional ';'. So ", speed;" gives "speed", while ", 3;" and ", a+b;" give a null string.
QString DefineTarget(QStringView definition)
{
    qsizetype p = 0;
    const qsizetype n = definition.size();
    const auto blanks = [&] {
        while (p < n && IsSpace(definition[p].unicode()))
            ++p;
    };
    blanks();
    if (p < n && (definition[p] == u',' || definition[p] == u'='))
        ++p;
    blanks();
    const qsizetype from = p;
    while (p < n && IsIdentChar(definition[p].unicode()))
        ++p;
    const qsizetype to = p;
    blanks();
    if (p < n && definition[p] == u';')
        ++p;
    blanks();
    // A number, a list or an expression is a value, not another name.
    if (to == from || p != n || (definition[from] >= u'0' && definition[from] <= u'9'))
        return QString();
    return definition.sliced(from, to - from).toString();
}

// Positions are stored as int, so a longer text is refused before any scanning. The result then
// holds just the problem, and its text stays empty.
ScanResult ScanScript(const QString &text)
{
    if (text.size() > kMaxScanLength) {
        ScanResult tooLong;
        tooLong.problems
            << QStringLiteral("the script is too long to index (%1 characters)").arg(text.size());
        return tooLong;
    }
    return Scanner(text).Run();
}

} // namespace velkora::host
