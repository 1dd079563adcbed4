#pragma once
// The editor's side of reading and writing an object: what the window does
// with what the reader hands back, and around the writer, which only formats.
#include "model/editorModel.h"
#include "model/objectKind.h"
#include "script/objectReader.h"
#include "script/objectWriter.h"

#include <functional>
#include <string>

namespace velkora
{

class TGSTCommon;
struct TKivValues;

// The window's part in a reading.
class ReaderWindow
{
  public:
    virtual ~ReaderWindow() = default;
    // Empties the element selector without a change notification.
    virtual void ClearSelector() = 0;
    // Appends an item with the picture `image` (0 the panel, then one per
    // element type) to the element selector.
    virtual void AddSelectorItem(const std::string &caption, int image) = 0;
    // Around a run of AddSelectorItem calls: the items' captions and the
    // selector's width may then be worked out once at the end.
    virtual void SelectorFillBegins() {}
    virtual void SelectorFillEnds() {}
    virtual void SetSelectorCaption(int item, const std::string &caption) = 0;
    // Run by ShowProperties once the panel's own properties are in the list.
    virtual void PanelShown() = 0;
    // The entries were changed in place: the edit box shows the selected one anew.
    virtual void EntriesChanged() = 0;
    // Render the object image, then compose the preview.
    virtual void Redraw() = 0;
    // Paint the preview area.
    virtual void PaintPreview() = 0;
    // The select-in-script button.
    virtual void SetSelectButtonEnabled(bool enabled) = 0;
    // The window's caption, the title of its messages.
    virtual std::string Caption() const = 0;
};

// Puts a read definition into the editor: the kind's record, with what the
// definition leaves out at its default, and an object's elements with their
// bitmaps and fonts in the element selector; the entries then show the
// record. A Text's or View's flags statement shows the names of the flags it
// sets. Then what the object brings with it is loaded (a panel's bitmap, a
// text's strings). A definition without its closing "}" is told.
void ApplyReadDefinition(TGSTCommon &channel, EditorModel &model, TKivValues &list,
                         const ParsedDefinition &parsed, ReaderWindow &window);

// Loads the object named `entry` (the chooser's text) of `kind` into the
// model and returns where it came from, for the writer. An object the host
// does not know changes nothing and gives nullopt. The select-in-script
// button is enabled on every way out, errors included.
std::optional<DefinitionOrigin> ReadObject(TGSTCommon &channel, EditorModel &model,
                                           TKivValues &list, ObjectKind kind,
                                           const std::string &entry, ReaderWindow &window);

// The replace button's first half, once the window has committed the value
// list's pending edit: formats the object (a panel from its record, whatever
// element is shown) over the definition it was read from when there is one
// (only what changed is rewritten; DefinitionRefused when an edit has no
// unambiguous place), else afresh. A panel editor's list then shows the
// panel's own properties (`whenPanelShown` as in ShowProperties).
std::string WriteObject(EditorModel &model, TKivValues &list, ObjectKind kind,
                        const std::function<void()> &whenPanelShown = {},
                        const DefinitionOrigin *origin = nullptr);

} // namespace velkora
