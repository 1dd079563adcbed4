#include "script/roundTrip.h"

#include "model/kivValues.h"
#include "platform/CodeSense.h"
#include "platform/GSTCommon.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/globInfos.h"
#include "platform/vocabulary.h"
#include "script/CodeInfos.h"
#include "script/definitionParser.h"
#include "script/objectReader.h"

#include <algorithm>
#include <stdexcept>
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

std::string WantedObjectName(const EditorModel &model, const TKivValues &list, ObjectKind kind)
{
    if (kind == ObjectKind::Panel)
        return model.PanelProperties.name;
    return list.GetValue(std::string("name"));
}

bool SelectObjectInScript(TGSTCommon &channel, Dialogs &dialogs, const std::string &caption,
                          ObjectKind kind, const std::string &name)
{
    channel.ClearItems();
    channel.GetItems(KindWord(kind), name);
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
        definition = ParseDefinition(control.GetText(), first, DefinitionKeyword(kind));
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
    ISelectionRange range = control.GetSelection();
    range.SetStartLine(first);
    range.SetStartColumn(definition.startColumn);
    range.SetEndLine(definition.endLine);
    range.SetEndColumn(definition.endColumn);
    range.SetColumnSelection(false);
    control.SetSelection(range);
    return true;
}

void ReplaceSelectionInScript(TGSTCommon &channel, const std::string &text)
{
    ICodeSense control = channel.GetEditorControl();
    // With no script open the host hands over no control; say so plainly
    // instead of reporting a failed call.
    if (!control)
        throw std::runtime_error(LangString(texts::EditorNoActiveScript));
    control.ReplaceSelection(text);
}

} // namespace velkora
