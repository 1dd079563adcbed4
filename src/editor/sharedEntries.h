#pragma once
// The value list of several elements at once: the entries of the first
// one's type that every one has, holding the text all of them share and
// empty where they differ. The name is left out, being each element's own.
#include "model/editorModel.h"
#include "model/kivValues.h"

#include <vector>

namespace velkora
{

// The entries keep the types and choices of the first element's own
// entries, without their dialogs, which edit one element. `model` is left as
// it was.
TKivValues SharedEntries(EditorModel &model, const std::vector<int> &indices);

} // namespace velkora
