#pragma once
// Adding and deleting a panel's elements: the element array, the element
// selector that stays in step with it, and what the value list shows
// afterwards. The editor controller keeps the selector behind ElementWindow.
#include "model/editorModel.h"
#include "model/propertyTables.h"
#include "platform/language.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkora
{

class Dialogs;
struct TKivValues;

// The window's part in adding and deleting.
class ElementWindow
{
  public:
    virtual ~ElementWindow() = default;
    // Item 0 is the panel, item k the element k - 1; -1 when none is selected.
    virtual int SelectedItem() const = 0;
    virtual int SelectorCount() const = 0;
    // Appends an item with the picture `image` (0 the panel, then one per
    // element type), indented one level.
    virtual void AddSelectorItem(const std::string &caption, int image) = 0;
    virtual void RemoveSelectorItem(int item) = 0;
    // Selects `item` and runs the selection change, which shows what the
    // item stands for in the value list.
    virtual void SelectAndShow(int item) = 0;
    // Run by ShowProperties once the panel's own properties are in the list.
    virtual void PanelShown() = 0;
    // Leaves the value list's selected entry with what is typed in its edit box.
    virtual void CommitPendingEdit() = 0;
    // The window's caption, the title of its questions.
    virtual std::string Caption() const = 0;
};

// The element selector's picture for the element's type; 0 (the panel's)
// for a type of no add button.
int SelectorImageOf(const TPanelSubElement &element);

// The element selector's caption of Elements entry `index`: its name first
// where it has one (the reader names an unnamed element by its type word),
// then its type word and its place, or its first bitmap where another element
// of its type stands at the same place.
std::string ElementCaption(const std::vector<TPanelSubElement> &elements, std::size_t index);
// ElementCaption of every element, in order.
std::vector<std::string> ElementCaptions(const std::vector<TPanelSubElement> &elements);

// A new element of type `row` named `name`: at 0, 0, with the type's start
// values and no bitmap or font loaded.
TPanelSubElement NewElement(const ElementTypeRow &row, const std::string &name);

// The add button `tag`: asks for a name; on confirmation (any text, even
// empty) appends the element and its selector item. Either way the selector
// then selects its last item and shows it. A tag of no button does nothing.
void AddElement(EditorModel &model, ElementWindow &window, Dialogs &dialogs, int tag);

// The delete button: with an element selected and the user answering Yes,
// removes it from Elements and the selector. The pending edit of the value
// list is committed first (through the window), so it reaches the element it was typed for; then
// the panel is shown, so no later edit reaches the element that moved into
// the deleted one's place. Returns whether an element was deleted.
bool DeleteSelectedElement(EditorModel &model, TKivValues &list, ElementWindow &window,
                           Dialogs &dialogs);

} // namespace velkora
