/*
 * Cuts one block definition out of a script and splits its body into statements with exact byte
 * ranges. A single forward pass does the work: a lexer started at the wanted line yields tokens,
 * which first locate the block keyword, then build the name up to "{", then gather in a list that
 * is turned into a statement at each ";". A stack of open conditional blocks, updated as
 * statements are finished, gives each one its depth and active flag. Token offsets count in the
 * script passed in, while the stored ranges count from the block keyword.
 */
#include "script/definitionParser.h"

#include "platform/byteText.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"

#include <algorithm>

namespace velkora
{
namespace
{

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// These characters end a word without any blank, so "x=5;" gives the four tokens "x", "=", "5" and
// ";".
bool IsSymbol(char c)
{
    return c == ';' || c == '{' || c == '}' || c == '=' || c == ',';
}

enum class Tok { End, Blank, Comment, String, Word, Symbol };

struct Token {
    Tok kind = Tok::End;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
};

// Comments follow the host's index: "//" and a line whose first non-blank
// character is "#" run to the line's end, "/* */" may span lines, and an
// unclosed comment or string runs to the end of the script.
class Lexer
{
  public:
    // `pos` has to be the start of a line outside any comment or string, because lineStart_ begins
    // as true and nothing before `pos` is looked at. The lexer only views the text, which must
    // outlive it.
    Lexer(std::string_view text, std::size_t pos) : s_(text), pos_(pos) {}

    std::size_t Pos() const { return pos_; }

    // Tokens are contiguous: each begins where the previous one ended, blanks and comments
    // included, so no byte is lost. Every call before End moves forward by at least one byte,
    // which is what lets the callers' loops finish.
    Token Next()
    {
        const std::size_t n = s_.size();
        const std::size_t begin = pos_;
        if (pos_ >= n)
            return {Tok::End, n, n};
        const char c = s_[pos_];
        if (IsBlank(c)) {
            while (pos_ < n && IsBlank(s_[pos_])) {
                if (IsLineBreak(s_[pos_]))
                    lineStart_ = true;
                ++pos_;
            }
            return {Tok::Blank, begin, pos_};
        }
        const char next = pos_ + 1 < n ? s_[pos_ + 1] : '\0';
        // The line break itself is left for the next Blank token, which sets lineStart_ again.
        // Without that, a "#" on the following line would be read as part of a word.
        if ((lineStart_ && c == '#') || (c == '/' && next == '/')) {
            while (pos_ < n && !IsLineBreak(s_[pos_]))
                ++pos_;
            return {Tok::Comment, begin, pos_};
        }
        lineStart_ = false;
        if (c == '/' && next == '*') {
            const std::size_t close = s_.find("*/", pos_ + 2);
            pos_ = close == std::string_view::npos ? n : close + 2;
            return {Tok::Comment, begin, pos_};
        }
        if (c == '"') {
            std::size_t j = pos_ + 1;
            // A quote directly after a backslash does not close the string; only that one
            // preceding byte is examined. Line breaks do not end a string either.
            while (j < n && !(s_[j] == '"' && !(s_[j - 1] == '\\' && j - 1 > pos_)))
                ++j;
            pos_ = j < n ? j + 1 : n;
            return {Tok::String, begin, pos_};
        }
        if (IsSymbol(c)) {
            ++pos_;
            return {Tok::Symbol, begin, pos_};
        }
        while (pos_ < n) {
            const char d = s_[pos_];
            const char e = pos_ + 1 < n ? s_[pos_ + 1] : '\0';
            // A single "/" stays inside the word, so "a/b" is one token, while "a//b" stops after
            // "a".
            if (IsBlank(d) || IsSymbol(d) || d == '"' || (d == '/' && (e == '/' || e == '*')))
                break;
            ++pos_;
        }
        return {Tok::Word, begin, pos_};
    }

  private:
    std::string_view s_;
    std::size_t pos_;
    bool lineStart_ = true;
};

bool IsSymbolToken(std::string_view text, const Token &t, char c)
{
    return t.kind == Tok::Symbol && text[t.begin] == c;
}

// Line and byte column of `offset`, counting from `from` at (line, 0).
void Advance(std::string_view s, std::size_t from, std::size_t offset, int &line, int &column)
{
    std::size_t lineBegin = from;
    for (std::size_t i = from; i < offset; ++i) {
        // In a CR LF pair only the LF counts, so the pair advances the line once; a CR without LF
        // counts by itself.
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n'))) {
            ++line;
            lineBegin = i + 1;
        }
    }
    column = static_cast<int>(offset - lineBegin);
}

// One open IFDEF or IFNDEF block; elseBranch turns true once its IFELSE has been read.
struct Conditional {
    bool elseBranch = false;
};

// The statement's value: tokens after the keyword and any "=" up to the end.
void FillValue(std::string_view text, const std::vector<Token> &tokens, SourceStatement &st)
{
    // Index 0 is taken to be the keyword, so the list must not be empty; finish ensures that.
    // Repeated "=" signs are all skipped.
    std::size_t i = 1;
    while (i < tokens.size() && (tokens[i].kind == Tok::Blank || tokens[i].kind == Tok::Comment ||
                                 IsSymbolToken(text, tokens[i], '='))) {
        st.equals = st.equals || IsSymbolToken(text, tokens[i], '=');
        ++i;
    }
    std::size_t last = tokens.size();
    if (last > i && IsSymbolToken(text, tokens[last - 1], ';'))
        --last;
    while (last > i && tokens[last - 1].kind == Tok::Blank)
        --last;
    if (last > i && tokens[last - 1].kind == Tok::Comment) {
        const Token &c = tokens[last - 1];
        if (text[c.begin + 1] == '*')
            st.trailingComment = std::string(text.substr(c.begin, c.size()));
    }
    while (last > i &&
           (tokens[last - 1].kind == Tok::Blank || tokens[last - 1].kind == Tok::Comment))
        --last;
    std::string value;
    for (std::size_t k = i; k < last; ++k) {
        const Token &t = tokens[k];
        const std::string_view piece = text.substr(t.begin, t.end - t.begin);
        if (t.kind == Tok::Comment || t.kind == Tok::Blank) {
            // A run of only spaces stays as written; anything else between
            // two tokens becomes one space.
            const bool spaces =
                t.kind == Tok::Blank &&
                std::all_of(piece.begin(), piece.end(), [](char c) { return c == ' '; });
            if (spaces)
                value += piece;
            else if (value.empty() || value.back() != ' ')
                value += ' ';
            continue;
        }
        value += piece;
    }
    st.value = std::move(value);
}

// Expects the lower-case key, not the keyword as written.
bool IsConditionalWord(const std::string &key)
{
    return key == "ifdef" || key == "ifndef" || key == "ifelse" || key == "endif";
}

} // namespace

bool SourceDefinition::MultiLine() const
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string SourceDefinition::LineEnd() const
{
    // The first line break decides, even when later ones differ or when it stands inside a comment
    // or string.
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return "\r\n";
    if (text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

std::size_t LineOffset(std::string_view script, int line)
{
    if (line < 0)
        return std::string_view::npos;
    // A plain loop: this runs over megabytes of script for every read.
    const char *const begin = script.data();
    const char *const end = begin + script.size();
    const char *p = begin;
    for (int n = 0; n < line; ++n) {
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        if (p == end)
            return std::string_view::npos;
        if (*p++ == '\r' && p < end && *p == '\n')
            ++p;
    }
    return static_cast<std::size_t>(p - begin);
}

SourceDefinition ParseDefinition(std::string_view script, int line, std::string_view keyword,
                                 int firstLine)
{
    const std::size_t lineBegin = LineOffset(script, line - firstLine);
    if (lineBegin == std::string_view::npos)
        throw DefinitionError(LangFormat(texts::CodeInfosNoLine, {std::to_string(line + 1)}));
    const std::size_t lineEnd = std::min(script.find_first_of("\r\n", lineBegin), script.size());

    // The header: the block keyword as the first word of a statement on the line.
    Lexer lex(script, lineBegin);
    Token t;
    bool statementStart = true;
    std::size_t keywordBegin = std::string_view::npos;
    for (;;) {
        t = lex.Next();
        if (t.kind == Tok::End || t.begin >= lineEnd)
            break;
        if (t.kind == Tok::Blank || t.kind == Tok::Comment)
            continue;
        // In "ifdef x; panel a {" the ";" makes "panel" a statement's first word, so it matches;
        // in "foo panel" it does not.
        if (statementStart && t.kind == Tok::Word &&
            EqualsNoCase(script.substr(t.begin, t.end - t.begin), keyword)) {
            keywordBegin = t.begin;
            break;
        }
        statementStart = IsSymbolToken(script, t, ';') || IsSymbolToken(script, t, '}') ||
                         IsSymbolToken(script, t, '{');
    }
    const std::string lineNo = std::to_string(line + 1);
    if (keywordBegin == std::string_view::npos)
        throw DefinitionError(
            LangFormat(texts::CodeInfosNotADefinition, {lineNo, std::string(keyword)}));

    SourceDefinition def;
    def.keyword = std::string(script.substr(t.begin, t.end - t.begin));
    std::string name;
    for (;;) {
        t = lex.Next();
        // Reaching any of these before "{" means the keyword opens no block, so the search must
        // not run on into the next definition.
        if (t.kind == Tok::End || IsSymbolToken(script, t, ';') || IsSymbolToken(script, t, '}'))
            throw DefinitionError(
                LangFormat(texts::CodeInfosNoOpeningBrace, {def.keyword, lineNo}));
        if (IsSymbolToken(script, t, '{'))
            break;
        // Comments count as blanks here, and a run of either adds at most one space to the name.
        if (t.kind == Tok::Comment)
            t.kind = Tok::Blank;
        if (t.kind == Tok::Blank) {
            if (!name.empty() && name.back() != ' ')
                name += ' ';
            continue;
        }
        name += script.substr(t.begin, t.end - t.begin);
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    def.name = std::move(name);
    const std::size_t headerEnd = t.end;

    // The body up to the first "}" outside comments and strings.
    std::vector<SourceStatement> statements;
    std::vector<Conditional> open;
    std::vector<Token> tokens;
    std::size_t closeAt = std::string_view::npos;
    // Turns the tokens gathered since the last call into one statement and empties the list on
    // every path, so the next statement starts fresh.
    auto finish = [&](bool terminated) {
        // A stray "{" before a statement is passed over.
        std::size_t first = 0;
        while (first < tokens.size() &&
               (tokens[first].kind == Tok::Blank || tokens[first].kind == Tok::Comment ||
                IsSymbolToken(script, tokens[first], '{')))
            ++first;
        std::size_t last = tokens.size();
        while (last > first &&
               (tokens[last - 1].kind == Tok::Blank || tokens[last - 1].kind == Tok::Comment))
            --last;
        if (first == last) {
            tokens.clear();
            return;
        }
        std::vector<Token> own(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                               tokens.begin() + static_cast<std::ptrdiff_t>(last));
        tokens.clear();
        // A lone ";" is an empty statement: part of the space between statements.
        if (own.size() == 1 && IsSymbolToken(script, own[0], ';'))
            return;
        SourceStatement st;
        // Rebased from the script to def.text: with the keyword at 100, bytes 120 to 130 become 20
        // to 30.
        st.range = {own.front().begin - keywordBegin, own.back().end - keywordBegin};
        st.terminated = terminated;
        // Text that begins with a string or symbol keeps an empty keyword and key.
        if (own.front().kind == Tok::Word) {
            st.keyword = std::string(script.substr(own.front().begin, own.front().size()));
            st.key = AsciiLowerCopy(st.keyword);
        }
        FillValue(script, own, st);
        // Depth and active flag are taken before the stack changes, so an outermost IFDEF has
        // depth 0 and its ENDIF depth 1.
        st.conditionalDepth = static_cast<int>(open.size());
        st.active = std::none_of(open.begin(), open.end(),
                                 [](const Conditional &c) { return c.elseBranch; });
        // A conditional cut off before its ";" leaves the stack alone. Conditions are not
        // evaluated: IFDEF and IFNDEF both start with an active first branch.
        if (terminated && IsConditionalWord(st.key)) {
            st.role = StatementRole::Preprocessor;
            if (st.key == "ifdef" || st.key == "ifndef")
                open.push_back({});
            else if (open.empty())
                st.role = StatementRole::Property; // a stray IFELSE or ENDIF is kept as written
            else if (st.key == "ifelse")
                open.back().elseBranch = true;
            else
                open.pop_back();
        }
        statements.push_back(std::move(st));
    };
    for (;;) {
        t = lex.Next();
        if (t.kind == Tok::End)
            break;
        if (IsSymbolToken(script, t, '}')) {
            closeAt = t.begin;
            break;
        }
        tokens.push_back(t);
        if (IsSymbolToken(script, t, ';'))
            finish(true);
    }
    // Whatever follows the last ";" becomes an unterminated statement; if that is only blanks,
    // comments or "{", nothing is added.
    finish(false);

    def.closed = closeAt != std::string_view::npos;
    const std::size_t end = def.closed ? closeAt + 1 : script.size();
    def.text = std::string(script.substr(keywordBegin, end - keywordBegin));
    def.offset = keywordBegin;
    def.header = {0, headerEnd - keywordBegin};
    def.bodyBegin = headerEnd - keywordBegin;
    def.bodyEnd = (def.closed ? closeAt : script.size()) - keywordBegin;
    def.statements = std::move(statements);
    def.openConditionalsAtEnd = static_cast<int>(open.size());
    def.startLine = line;
    def.startColumn = static_cast<int>(keywordBegin - lineBegin);
    def.endLine = line;
    Advance(script, lineBegin, end, def.endLine, def.endColumn);
    return def;
}

bool IsScriptName(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        // Where plain char is signed, bytes from 0x80 up would be negative and fail the range
        // checks below. 0xD7 and 0xF7 are left out because Windows-1252 has the multiplication and
        // division signs there.
        const auto c = static_cast<unsigned char>(ch);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                            (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C ||
                            c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
        return letter || (c >= '0' && c <= '9');
    });
}

// The result has at least one part: an empty value gives one empty string, and "a,,b" gives three
// parts with an empty middle one.
std::vector<std::string> SplitArguments(std::string_view value)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash protects a quote only inside a string. Thus 1,"a,b",2 splits into three
        // parts, and the middle one keeps its quotes and comma.
        if (c == '"' && !(quoted && i > 0 && value[i - 1] == '\\'))
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            parts.emplace_back(TrimBlanks(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.emplace_back(TrimBlanks(value.substr(start)));
    return parts;
}

} // namespace velkora
