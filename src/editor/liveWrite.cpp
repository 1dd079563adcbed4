/*
 * Replaces one object's definition in the active script with new text, through the script's editor
 * control. The definition is located first, by its remembered line or else by the host's record,
 * then read and compared; only one that reads whole and differs from the new text is replaced.
 * Afterwards it is read again, so that the result carries the script's own text and the user's
 * selection can be put back relative to the new last line.
 */
#include "editor/liveWrite.h"

#include "editor/liveFollow.h"
#include "platform/hostChannel.h"
#include "platform/vocabulary.h"
#include "script/objectLookup.h"
#include "script/objectReader.h"
#include "script/roundTrip.h"

#include <algorithm>
#include <stdexcept>

namespace velkora
{

namespace
{

// CR LF and a lone CR both become LF, so that texts differing only in their line ends compare
// equal: "a\r\nb\rc" gives "a\nb\nc".
std::string WithoutCr(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    return out;
}

// Where a place of the script stands after the definition that ended on
// line `oldEnd` ends on `newEnd`: later lines move with it, places inside
// stay but not past its new end.
ScriptPos Shifted(ScriptPos p, int first, int oldEnd, int newEnd)
{
    if (p.line > oldEnd)
        p.line += newEnd - oldEnd;
    else if (p.line >= first && p.line > newEnd)
        p.line = newEnd;
    return p;
}

class UndoAction
{
  public:
    explicit UndoAction(const ICodeSense &control) : control_(control)
    {
        control_.BeginUndoAction();
    }
    ~UndoAction()
    {
        // An exception leaving a destructor would end the program, so one from the control stops
        // here.
        try {
            control_.EndUndoAction();
        } catch (...) {
        }
    }
    UndoAction(const UndoAction &) = delete;
    UndoAction &operator=(const UndoAction &) = delete;

  private:
    const ICodeSense &control_;
};

} // namespace

LiveWrite WriteIntoDefinition(TGSTCommon &channel, ObjectKind kind, const std::string &entry,
                              const std::string &text, const std::string &file,
                              std::optional<int> line)
{
    LiveWrite done;
    std::optional<TGSTElement> record;
    std::optional<ParsedDefinition> known;
    // Where it was last seen spares the host indexing the script anew.
    if (line && IsActiveScriptFile(file, channel.GetActiveScript())) {
        try {
            // A DefinitionError at the remembered place is not yet a result: `known` stays empty
            // and the host is asked instead.
            known = ReadDefinitionAt(channel, kind, entry, file, *line);
        } catch (const DefinitionError &) {
        }
        if (known)
            record = TGSTElement{entry, {}, {}, *line, file};
    }
    if (!record)
        record = FindDefinitionRecord(channel, kind, entry);
    if (!record) {
        done.result = LiveWriteResult::Gone;
        return done;
    }
    done.file = record->FileName;
    if (!IsActiveScriptFile(record->FileName, channel.GetActiveScript())) {
        done.result = LiveWriteResult::NotActive;
        return done;
    }
    const ICodeSense control = channel.GetEditorControl();
    if (!control)
        throw std::runtime_error(LangString(texts::EditorNoActiveScript));
    // Set before the parse checks, so a DoesNotParse result also tells where the definition
    // starts.
    done.start = record->Line;
    ParsedDefinition now;
    try {
        now = known ? std::move(*known) : ReadDefinitionOf(channel, kind, *record);
    } catch (const DefinitionError &) {
        done.result = LiveWriteResult::DoesNotParse;
        done.line = record->Line + 1;
        return done;
    }
    if (const std::optional<int> line = UnparsedLine(now)) {
        done.result = LiveWriteResult::DoesNotParse;
        done.line = *line;
        return done;
    }
    const SourceDefinition &was = now.source;
    // The result keeps its initial Unchanged here, and no undo step is opened.
    if (WithoutCr(was.text) == WithoutCr(text)) {
        done.definition = was.text;
        return done;
    }

    // Taken before the replacement, which selects the whole definition and so loses the user's own
    // selection.
    const ISelectionRange selection = control.GetSelection();
    const ScriptPos anchor{selection.GetStartLine(), selection.GetStartColumn()};
    const ScriptPos caret{selection.GetEndLine(), selection.GetEndColumn()};
    const std::optional<int32_t> top = control.GetFirstVisibleLine();
    {
        const UndoAction step(control);
        SelectInControl(control, {was.startLine, was.startColumn}, {was.endLine, was.endColumn});
        ReplaceSelectionInControl(control, text, was.text);
    }
    const ParsedDefinition after = ReadDefinitionOf(channel, kind, *record);
    done.result = LiveWriteResult::Written;
    done.definition = after.source.text;

    const int newEnd = after.source.endLine;
    const ScriptPos a = Shifted(anchor, was.startLine, was.endLine, newEnd);
    const ScriptPos c = Shifted(caret, was.startLine, was.endLine, newEnd);
    SelectInControl(control, a, c);
    if (top)
        control.SetFirstVisibleLine(*top);
    return done;
}

} // namespace velkora
