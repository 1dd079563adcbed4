/*
 * Works out what an edit to a script file means for one definition seen earlier.
 * ParseScriptEditItem turns a text item into a file and line range, and CheckScriptEdit compares
 * that range with the definition's lines. It rereads the definition at its known line when the
 * edit began below it, and otherwise looks its record up again. Judge then separates unparsed,
 * unchanged and changed text.
 */
#include "editor/liveFollow.h"

#include "platform/textCase.h"
#include "platform/hostChannel.h"

#include <algorithm>
#include <charconv>

namespace velkora
{

namespace
{

std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12a" stops early, and an empty text gives an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

int LinesBefore(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

} // namespace

std::optional<ScriptEdit> ParseScriptEditItem(std::string_view item)
{
    const std::size_t one = item.find(':');
    const std::size_t two = one == std::string_view::npos ? one : item.find(':', one + 1);
    if (two == std::string_view::npos || two + 1 >= item.size())
        return std::nullopt;
    const std::optional<int> first = Number(item.substr(0, one));
    const std::optional<int> last = Number(item.substr(one + 1, two - one - 1));
    if (!first || !last || *last < *first)
        return std::nullopt;
    return ScriptEdit{std::string(item.substr(two + 1)), *first, *last};
}

std::optional<int> UnparsedLine(const ParsedDefinition &parsed)
{
    const SourceDefinition &source = parsed.source;
    // The first unterminated statement decides: with a start line of 10 and two line ends before
    // it, the result is 13.
    for (const SourceStatement &st : source.statements)
        if (!st.terminated)
            return source.startLine + LinesBefore(source.text, st.range.begin) + 1;
    if (!source.closed)
        return source.startLine + 1;
    if (source.openConditionalsAtEnd != 0)
        return source.endLine + 1;
    return std::nullopt;
}

std::optional<ParsedDefinition> ReadDefinitionAt(TGSTCommon &channel, ObjectKind kind,
                                                 const std::string &entry,
                                                 const std::string &file, int line)
{
    TGSTElement record;
    record.Name = entry;
    record.FileName = file;
    record.Line = line;
    ParsedDefinition parsed = ReadDefinitionOf(channel, kind, record);
    // Another definition may stand at that line by now, so the name is compared, ignoring letter
    // case.
    if (AsciiLowerCopy(parsed.name) != AsciiLowerCopy(entry))
        return std::nullopt;
    return parsed;
}

namespace
{

FollowCheck Judge(FollowCheck check, const std::string &seen)
{
    // Needs check.parsed to be set. It is kept only for a changed definition; the other two
    // results drop it.
    if (const std::optional<int> line = UnparsedLine(*check.parsed)) {
        check.result = FollowResult::DoesNotParse;
        check.line = *line;
        check.parsed.reset();
    } else if (check.parsed->source.text == seen) {
        check.result = FollowResult::Unchanged;
        check.parsed.reset();
    } else {
        check.result = FollowResult::Changed;
    }
    return check;
}

} // namespace

FollowCheck CheckScriptEdit(TGSTCommon &channel, ObjectKind kind, const std::string &entry,
                            const SeenDefinition &seen, const ScriptEdit &edit)
{
    FollowCheck check;
    check.start = seen.line;
    if (seen.file != edit.file)
        return check;
    // Text after an edit is as it was, so a definition that begins before
    // the edit still ends where it was seen to end.
    const int seenLines = LinesBefore(seen.text, seen.text.size());
    if (seen.line) {
        const int first = *seen.line;
        if (edit.first > first + seenLines)
            return check;
        if (edit.first > first) {
            // Its keyword's line was not touched, so it still begins there.
            try {
                check.parsed = ReadDefinitionAt(channel, kind, entry, seen.file, first);
            } catch (const DefinitionError &) {
            }
            // A failed read or a different name at that line is not judged here but goes on to the
            // record lookup.
            if (check.parsed)
                return Judge(std::move(check), seen.text);
        }
    }
    // The old line may no longer hold, so the Gone and Moved results carry no start.
    check.start.reset();
    const std::optional<TGSTElement> record = FindDefinitionRecord(channel, kind, entry);
    if (!record) {
        check.result = FollowResult::Gone;
        return check;
    }
    if (record->FileName != seen.file) {
        check.result = FollowResult::Moved;
        check.file = record->FileName;
        return check;
    }
    check.start = record->Line;
    if (edit.last < record->Line || edit.first > record->Line + seenLines)
        return check;
    try {
        check.parsed = ReadDefinitionOf(channel, kind, *record);
    } catch (const DefinitionError &) {
        check.result = FollowResult::DoesNotParse;
        check.line = record->Line + 1;
        return check;
    }
    return Judge(std::move(check), seen.text);
}

} // namespace velkora
