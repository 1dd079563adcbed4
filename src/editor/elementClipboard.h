#pragma once
// Panel elements on the clipboard, as the WDL text of their statements: what
// is copied pastes into a script as it stands, and element statements copied
// from a script paste into a panel.
#include "model/editorModel.h"

#include <string>
#include <vector>

namespace velkora
{

class TGSTCommon;

// The statements of `indices` in the writer's form, one a line, each ended
// by CR LF. Throws DefinitionRefused for an element whose text would not
// read back as it is.
std::string ElementsText(const std::vector<TPanelSubElement> &elements,
                         const std::vector<int> &indices);

struct PastedElements {
    std::vector<TPanelSubElement> elements;
    // Why the text gave no elements; empty when it did.
    std::string refusal;
};

// The elements of `text` when it holds element statements and nothing else
// (comments and blanks aside), with their bitmaps and fonts loaded through
// `channel` when there is one; otherwise none, and the refusal says why.
PastedElements ParseElementsText(TGSTCommon *channel, const std::string &text);

// Renames `added` where a name is already taken, by `existing` or by an
// earlier one of `added` (letter case ignored): "knob" becomes "knob_2",
// then "knob_3". Unnamed elements stay unnamed.
void MakeNamesUnique(const std::vector<TPanelSubElement> &existing,
                     std::vector<TPanelSubElement> &added);

} // namespace velkora
