#pragma once
// What happens when the user enters or leaves an entry of the editor's value
// list: the description of the property, and the rules that check a typed
// value and carry it into the model (panel record, elements, text data).
// The editor controller plays the window's part through EditWindow.
#include "model/editorModel.h"
#include "model/objectKind.h"

#include <string>

namespace velkora
{

class TGSTCommon;
struct TKivValues;

// The window's part in an edit.
class EditWindow
{
  public:
    virtual ~EditWindow() = default;
    // The caption of item `item` of the element selector (0 is the panel).
    virtual void SetSelectorCaption(int item, const std::string &caption) = 0;
    // Puts the element selector on its first item without a change notification.
    virtual void SelectorToFirst() = 0;
    // The select-in-script button.
    virtual void SetSelectButtonEnabled(bool enabled) = 0;
    // Whether the preview check box is ticked.
    virtual bool PreviewOn() const = 0;
    // Render the object image, then compose the preview.
    virtual void Redraw() = 0;
    // Compose the preview from the object image as it is.
    virtual void Compose() = 0;
    // Paint the preview area.
    virtual void PaintPreview() = 0;
    // The window's caption, the title of its questions.
    virtual std::string Caption() const = 0;
    // Tells the user, without a question, why the value left is not what
    // was typed.
    virtual void Note(const std::string &text) = 0;
};

// What the value list of a Panel editor shows besides the panel (ShowPanel):
// an index into Elements. An index past the end (the element was deleted)
// lets no edit reach any element.
struct EditContext {
    EditorModel &model;
    TKivValues &values; // the entries the value list shows
    ObjectKind kind;
    int shown;
    bool initialising;
    TGSTCommon *channel; // null without a host: nothing is found there
    EditWindow &window;
};

// The description of property `name` of an editor of `kind`, with "#13#10"
// read as a line break; empty when the language file has none.
std::string PropertyDescription(ObjectKind kind, const std::string &name);

// The flag entries under the group at `group` follow `text`: each becomes
// "true" when the text holds its name (letter case ignored), else "false".
// Returns the names set, in list order, as the group then shows them.
std::string ApplyFlagsText(TKivValues &values, int group, const std::string &text);

// The value list's leave event for entry `index`: the entry already holds
// `newValue`; what the rules leave in `newValue` is stored afterwards.
void LeaveEntry(const EditContext &context, int index, std::string &newValue,
                const std::string &old, bool leave);

// The rules of each kind, run by LeaveEntry after those every kind shares, on
// the entry shown as `shownName`; each stores the value in the record.
void TextRules(const EditContext &context, const std::string &shownName, std::string &newValue);
void ViewRules(const EditContext &context, const std::string &shownName, std::string &newValue);
void PanelRules(const EditContext &context, const std::string &shownName, std::string &newValue);

// The value list's "..." button on entry `index`: `newValue` comes in as the
// edit box's text and is what the edit box shows afterwards. Only a Text
// editor's colour and string entries open a dialog.
void ComplexEditEntry(const EditContext &context, int index, std::string &newValue);
// The Text's dialogs behind its colour and string entries.
void TextComplexEdit(const EditContext &context, int index, std::string &newValue);

} // namespace velkora
