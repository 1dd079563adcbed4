#pragma once
// Tokenises one TEXT, PANEL or VIEW definition of a script the way the engine
// reads it: statements end at ";", any blank separates tokens, comments and
// strings hide what they hold, and the first "}" outside them closes the
// block. Every statement keeps the exact bytes it stands on, so a writer can
// leave what was not edited untouched. No window code and no Qt here.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velkora
{

// Bytes [begin, end) of a text.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
    friend bool operator==(const ByteRange &, const ByteRange &) = default;
};

enum class StatementRole {
    Property,     // a keyword and its value: known properties, elements, anything else
    Preprocessor, // IFDEF, IFNDEF, IFELSE, ENDIF
};

struct SourceStatement {
    ByteRange range;     // in SourceDefinition::text, from the keyword through its ";"
    std::string keyword; // as written
    std::string key;     // the keyword in lower case
    // What follows the keyword and an optional "=", up to the ";": comments
    // dropped, line breaks and tabs between tokens made one space, strings
    // as written.
    std::string value;
    // Whether an "=" stands between the keyword and the value.
    bool equals = false;
    // A block comment that is the value's last token, as written ("/*,b1,*/"
    // is where the writer puts an element's name); empty when there is none.
    std::string trailingComment;
    StatementRole role = StatementRole::Property;
    // Open IFDEF/IFNDEF blocks around the statement (for a preprocessor line:
    // those around it before it takes effect).
    int conditionalDepth = 0;
    // False inside the IFELSE branch of an open block: the reader keeps such
    // statements as written but does not apply them.
    bool active = true;
    // False for text that the closing "}" or the end of the script cut off
    // before its ";"; kept as written, never applied.
    bool terminated = true;
};

struct SourceDefinition {
    std::string text;       // the definition's bytes, block keyword through "}"
    std::size_t offset = 0; // where text begins in the script
    int startLine = 0;      // zero-based line and byte column of the keyword
    int startColumn = 0;
    int endLine = 0; // line and column just past the "}" (or the script's end)
    int endColumn = 0;
    ByteRange header;          // keyword through "{"
    std::string keyword;       // the block keyword as written
    std::string name;          // between keyword and "{", comments dropped, trimmed
    std::size_t bodyBegin = 0; // just past "{"
    std::size_t bodyEnd = 0;   // at "}" (or the end of text)
    bool closed = false;       // false: no "}" before the end of the script
    int openConditionalsAtEnd = 0;
    std::vector<SourceStatement> statements;

    bool MultiLine() const;
    // The line end the definition uses, CR LF when it has none.
    std::string LineEnd() const;
};

class DefinitionError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The byte offset at which zero-based `line` begins; lines end at CR LF, a
// lone CR or a lone LF. Past the last line: npos.
std::size_t LineOffset(std::string_view script, int line);

// The definition whose block keyword `keyword` (letter case ignored) is the
// first one at top level on `line`; statements before it on that line (such
// as "ifdef x;") are passed over. Throws DefinitionError when the line does
// not exist, holds no such keyword, or the keyword is not followed by "{".
// `script` may be a part of a script that begins at line `firstLine`; lines
// count in the whole script.
SourceDefinition ParseDefinition(std::string_view script, int line, std::string_view keyword,
                                 int firstLine = 0);

// Whether `name` can name an object in a script: letters ("_" and the
// letters of Windows-1252 included) and digits, not beginning with a digit.
bool IsScriptName(std::string_view name);

// Splits a statement value at its top-level commas (not inside strings),
// each part trimmed; the text after the last comma is the last part.
std::vector<std::string> SplitArguments(std::string_view value);

} // namespace velkora
