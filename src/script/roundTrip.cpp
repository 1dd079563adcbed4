#include "script/roundTrip.h"

#include "model/propertyTables.h"

#include "model/kivValues.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/hostChannel.h"
#include "platform/pluginState.h"
#include "platform/scriptEditorControl.h"
#include "platform/vocabulary.h"
#include "script/definitionParser.h"
#include "script/objectLookup.h"
#include "script/objectReader.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velkora
{

namespace
{

// Letter case as the host's index ignores it, accented letters included, so a
// record the host matched to the wanted name is not refused here.
bool SameTextNoCase(const std::string &a, const std::string &b)
{
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

// Opens or activates `file` when the user agrees; true when it is then the
// active script.
bool MakeActive(TGSTCommon &channel, Dialogs &dialogs, const std::string &caption,
                const std::string &file)
{
    std::vector<std::string> loaded;
    channel.GetAllScripts(loaded);
    const bool isLoaded = std::any_of(loaded.begin(), loaded.end(), [&](const std::string &s) {
        return SameTextNoCase(s, file);
    });
    if (!isLoaded) {
        if (!dialogs.AskYesNo(caption, LangString(texts::EditorShouldOpen), file))
            return false;
        if (channel.OpenScript(file))
            return true;
        dialogs.Message(caption, LangString(texts::EditorDontOpen), file);
        return false;
    }
    if (!dialogs.AskYesNo(caption, LangString(texts::EditorIsNotActive), file))
        return false;
    if (channel.ActivateScript(file))
        return true;
    dialogs.Message(caption, LangString(texts::EditorCanNotActivate), file);
    return false;
}

} // namespace

std::string WantedObjectName(const EditorModel &model, ObjectKind kind)
{
    return RecordText(model, PropertySetOf(kind).plain.front().member);
}

bool SelectObjectInScript(TGSTCommon &channel, Dialogs &dialogs, const std::string &caption,
                          ObjectKind kind, const std::string &name)
{
    channel.ClearItems();
    channel.GetItems(Traits(kind).word, name);
    if (channel.Items.empty() || !SameTextNoCase(channel.Items.front().Name, name)) {
        dialogs.Message(caption,
                        LangString(texts::EditorTheObject) + name +
                            LangString(texts::EditorObjectNotFound),
                        LangString(texts::EditorObjectNotFoundHint));
        return false;
    }
    // Items belongs to every lookup; keep what is needed before the next request.
    const TGSTElement object = channel.Items.front();

    if (!IsActiveScriptFile(object.FileName, channel.GetActiveScript()) &&
        !MakeActive(channel, dialogs, caption, object.FileName))
        return false;

    const int32_t first = object.Line;
    ICodeSense control = channel.GetEditorControl();
    if (!control)
        throw std::runtime_error(LangString(texts::CodeInfosNoEditor));
    control.GotoLine(first);
    // The definition as the script holds it now: from its keyword to its own
    // "}", so text before it on its first line and after it on its last stays.
    SourceDefinition definition;
    try {
        definition = ParseDefinition(control.GetText(), first, Traits(kind).word);
    } catch (const DefinitionError &e) {
        dialogs.Error(LangFormat(texts::EditorDefinitionMoved,
                                 {name, object.FileName, std::to_string(first + 1), e.what()}));
        return false;
    }
    if (!definition.closed) {
        dialogs.Error(LangFormat(texts::EditorNoClosingBrace,
                                 {name, std::to_string(first + 1), object.FileName}));
        return false;
    }
    SelectInControl(control, {first, definition.startColumn},
                    {definition.endLine, definition.endColumn});
    return true;
}

namespace
{

// Every CR LF and lone CR made LF: the reader joins the lines it reads from
// the control with LF, and the control gives replaced text its own line ends.
std::string WithLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// The script's own line end: that of its first line, CR LF when it has none.
std::string ScriptLineEnd(std::string_view script)
{
    const std::size_t at = script.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\r\n";
    if (script[at] == '\n')
        return "\n";
    return at + 1 < script.size() && script[at + 1] == '\n' ? "\r\n" : "\r";
}

// `text` with every line end made `lineEnd`: a control may insert what it is
// given as it is, so it gets the script's own line ends, not the reader's LF.
std::string WithLineEnds(std::string_view text, const std::string &lineEnd)
{
    const std::string lf = WithLf(text);
    if (lineEnd == "\n")
        return lf;
    std::string out;
    out.reserve(lf.size() + lf.size() / 16);
    for (const char c : lf) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

// Where byte `offset` of `text` (LF line ends) stands when `text` begins at `at`.
ScriptPos PositionAfter(ScriptPos at, std::string_view text, std::size_t offset)
{
    const std::size_t lineBreak = text.substr(0, offset).rfind('\n');
    if (lineBreak == std::string_view::npos)
        return {at.line, at.column + static_cast<int>(offset)};
    const auto breaks = std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n');
    return {at.line + static_cast<int>(breaks), static_cast<int>(offset - lineBreak - 1)};
}

// Narrows the selection to what differs between `was` and `text` when it
// holds `was` (line ends aside); returns the text that then replaces it,
// where the whole of `text` ends and whether the two are the same, or nullopt.
std::optional<std::string> NarrowSelection(const ICodeSense &control, const std::string &script,
                                           const std::string &was, const std::string &text,
                                           ScriptPos &end, bool &unchanged)
{
    if (was.empty())
        return std::nullopt;
    const ISelectionRange range = control.GetSelection();
    const ScriptPos start{range.GetStartLine(), range.GetStartColumn()};
    const std::size_t startLine = LineOffset(script, start.line);
    const std::size_t endLine = LineOffset(script, range.GetEndLine());
    if (startLine == std::string::npos || endLine == std::string::npos || start.column < 0 ||
        range.GetEndColumn() < 0)
        return std::nullopt;
    const std::size_t begin = startLine + std::size_t(start.column);
    const std::size_t stop = endLine + std::size_t(range.GetEndColumn());
    const std::string before = WithLf(was);
    if (stop > script.size() || stop < begin ||
        WithLf(std::string_view(script).substr(begin, stop - begin)) != before)
        return std::nullopt;

    const std::string after = WithLf(text);
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < common && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < common - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    unchanged = before == after;
    end = PositionAfter(start, after, after.size());
    SelectInControl(control, PositionAfter(start, before, prefix),
                    PositionAfter(start, before, before.size() - suffix));
    return after.substr(prefix, after.size() - prefix - suffix);
}

} // namespace

void ReplaceSelectionInScript(TGSTCommon &channel, const std::string &text,
                              const std::string &definitionRead)
{
    ICodeSense control = channel.GetEditorControl();
    // With no script open the host hands over no control; say so plainly
    // instead of reporting a failed call.
    if (!control)
        throw std::runtime_error(LangString(texts::EditorNoActiveScript));
    ReplaceSelectionInControl(control, text, definitionRead);
}

void SelectInControl(const ICodeSense &control, ScriptPos from, ScriptPos to)
{
    ISelectionRange range = control.GetSelection();
    range.SetStartLine(from.line);
    range.SetStartColumn(from.column);
    range.SetEndLine(to.line);
    range.SetEndColumn(to.column);
    range.SetColumnSelection(false);
    control.SetSelection(range);
}

void ReplaceSelectionInControl(const ICodeSense &control, const std::string &text,
                               const std::string &definitionRead)
{
    const std::string script = control.GetText();
    const std::string lineEnd = ScriptLineEnd(script);
    ScriptPos end;
    bool unchanged = false;
    const std::optional<std::string> middle =
        NarrowSelection(control, script, definitionRead, text, end, unchanged);
    if (!middle) {
        control.ReplaceSelection(WithLineEnds(text, lineEnd));
        return;
    }
    // Unchanged, the script is left as it is, not even marked as modified.
    if (!unchanged)
        control.ReplaceSelection(WithLineEnds(*middle, lineEnd));
    SelectInControl(control, end, end);
}

} // namespace velkora
