#pragma once
// Reads the definition of an object the user picked in the editor's object
// chooser back into the editor's model: a Text's or View's value-list
// entries, a panel's record and elements. A line-oriented reader for the
// layout the object writer produces, tolerant of spacing and letter case.
#include "model/editorModel.h"
#include "model/objectKind.h"

#include <string>

namespace velkora
{

class TGSTCommon;
class TKivValueList;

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
    virtual void SetSelectorCaption(int item, const std::string &caption) = 0;
    // Run by ShowProperties once the panel's own properties are in the list.
    virtual void PanelShown() = 0;
    // Render the object image, then compose the preview.
    virtual void Redraw() = 0;
    // Paint the preview area.
    virtual void PaintPreview() = 0;
    // The select-in-script button.
    virtual void SetSelectButtonEnabled(bool enabled) = 0;
    // The window's caption, the title of its messages.
    virtual std::string Caption() const = 0;
};

// Loads the object named `entry` (the chooser's text) of `kind` into the
// model. An object the host does not know changes nothing. Entries are
// handed to the edit rules through the list's OnObjectLeave, as if the user
// had just entered their values. The select-in-script button is enabled on
// every way out, errors included. A definition without a closing "}" is read
// up to the script's last line, and the user is told.
void ReadObject(TGSTCommon &channel, EditorModel &model, TKivValueList &list, ObjectKind kind,
                const std::string &entry, ReaderWindow &window);

} // namespace velkora
