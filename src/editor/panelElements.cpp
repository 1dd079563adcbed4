/*
 * Keeps a panel's element array and the window's element selector in step while elements are added
 * and deleted, and words the selector's captions. Selector item 0 is the panel, so an element's
 * item number is its index plus one, and both sides must change together. Adding ends by selecting
 * the last item, deleting by showing the panel's properties. A caption tells an element by its
 * place, or by a bitmap when another element of the same type shares that place.
 */
#include "editor/panelElements.h"

#include "editor/propertySets.h"
#include "model/elementFields.h"
#include "model/kivValues.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/objectWriter.h"

#include <cstddef>
#include <unordered_map>

namespace velkora
{

namespace
{

// The element's word in a script.
const char *ElementWordOf(const TPanelSubElement &e)
{
    const ElementTypeRow *type = ElementTypeOf(e);
    return type ? type->word : "element";
}

// Goes through the type's fields in table order and takes the first bitmap that is neither empty
// nor NULL in whatever case. An empty result makes the caption fall back to the place.
std::string FirstBitmapOf(const TPanelSubElement &e)
{
    for (const ElementFieldRow &row : ElementFields(e.elementType)) {
        if (row.form != FieldForm::Bitmap)
            continue;
        const std::string name = FieldScriptText(e, row);
        if (!name.empty() && !EqualsNoCase(name, "NULL"))
            return name;
    }
    return {};
}

std::string CaptionOf(const TPanelSubElement &e, bool placeShared)
{
    const std::string word = ElementWordOf(e);
    const std::string bitmap = placeShared ? FirstBitmapOf(e) : std::string();
    const std::string what = bitmap.empty()
                                 ? LangFormat(texts::PaneleditorElementAt,
                                              {word, std::to_string(e.x), std::to_string(e.y)})
                                 : word + " " + bitmap;
    // A name equal to the type word, ignoring case, counts as no name; otherwise the caption would
    // say the word twice.
    if (e.name.empty() || EqualsNoCase(e.name, word))
        return what;
    return LangFormat(texts::PaneleditorElementNamed, {e.name, what});
}

} // namespace

std::string ElementCaption(const std::vector<TPanelSubElement> &elements, std::size_t index)
{
    if (index >= elements.size())
        return {};
    const TPanelSubElement &e = elements[index];
    const std::string word = ElementWordOf(e);
    bool placeShared = false;
    // The element itself is left out of the comparison, and the loop ends at the first other one
    // that shares its place and type word.
    for (std::size_t i = 0; i < elements.size() && !placeShared; ++i)
        placeShared = i != index && elements[i].x == e.x && elements[i].y == e.y &&
                      word == ElementWordOf(elements[i]);
    return CaptionOf(e, placeShared);
}

// In one pass over the places, not one per element: a panel may have
// thousands of elements.
std::vector<std::string> ElementCaptions(const std::vector<TPanelSubElement> &elements)
{
    // ElementWordOf gives one literal per word, so its address stands for it.
    struct Place {
        decltype(TPanelSubElement::x) x;
        decltype(TPanelSubElement::y) y;
        const char *word;
        bool operator==(const Place &) const = default;
    };
    struct PlaceHash {
        std::size_t operator()(const Place &p) const
        {
            // x goes into the upper half so that swapped places differ: (1, 2) gives 4294967298
            // and (2, 1) gives 8589934593 before the word is mixed in. A collision costs only
            // time, as operator== decides.
            return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^ p.y) ^
                   std::hash<const char *>()(p.word);
        }
    };
    std::unordered_map<Place, int, PlaceHash> atPlace;
    atPlace.reserve(elements.size());
    for (const TPanelSubElement &e : elements)
        ++atPlace[{e.x, e.y, ElementWordOf(e)}];
    std::vector<std::string> captions;
    captions.reserve(elements.size());
    // The count includes the element itself, so only a count above one means that another stands
    // there.
    for (const TPanelSubElement &e : elements)
        captions.push_back(CaptionOf(e, atPlace[{e.x, e.y, ElementWordOf(e)}] > 1));
    return captions;
}

int SelectorImageOf(const TPanelSubElement &element)
{
    const ElementTypeRow *type = ElementTypeOf(element);
    return type ? type->picture : 0;
}

TPanelSubElement NewElement(const ElementTypeRow &row, const std::string &name)
{
    TPanelSubElement e;
    e.name = name;
    e.elementType = row.elementType;
    e.vertical = row.vertical;
    // Start values go through the same conversion as text from a script, and come after the type
    // is set.
    for (const ElementFieldRow &field : row.fields)
        SetFieldFromScript(e, field, field.startText);
    return e;
}

void AddElement(EditorModel &model, ElementWindow &window, Dialogs &dialogs, int tag)
{
    const ElementTypeRow *row = ElementTypeOfTag(tag);
    if (!row)
        return;
    const std::string prompt = LangString(row->prompt);
    // A cancelled prompt gives no name and adds nothing, yet the selection below still runs.
    if (const auto name =
            dialogs.InputText(window.Caption(), prompt, LangString(texts::PaneleditorNewName))) {
        if (WritableElementName(*name)) {
            // The array and the selector grow together, both at the end, which keeps item k
            // standing for element k - 1.
            model.Elements.push_back(NewElement(*row, *name));
            window.AddSelectorItem(*name, row->picture);
        } else {
            dialogs.Message(window.Caption(), LangFormat(texts::PaneleditorNameNotWritable, {*name}));
        }
    }
    // Items count from zero: with three elements the selector has four items and the last is 3.
    // Without elements this selects the panel, item 0.
    window.SelectAndShow(window.SelectorCount() - 1);
}

bool DeleteSelectedElement(EditorModel &model, TKivValues &list, ElementWindow &window,
                           Dialogs &dialogs)
{
    const int item = window.SelectedItem();
    // Rules out the panel (0), no selection (-1) and an item beyond the array before the index is
    // formed.
    if (item < 1 || std::size_t(item) > model.Elements.size())
        return false;
    const std::size_t index = std::size_t(item) - 1;
    const std::string question = LangString(texts::PaneleditorDelete1) +
                                 model.Elements[index].name + LangString(texts::PaneleditorDelete2);
    if (!dialogs.AskYesNo(window.Caption(), question))
        return false;
    window.CommitPendingEdit();
    // Element and item go together: deleting item 2 erases index 1, and what was item 3 becomes
    // item 2, again matching its index plus one.
    model.Elements.erase(model.Elements.begin() + std::ptrdiff_t(index));
    window.RemoveSelectorItem(item);
    ShowProperties(model, list, ShowPanel, [&window] { window.PanelShown(); });
    return true;
}

} // namespace velkora
