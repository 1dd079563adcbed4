#pragma once
// The editor's side of writing an object: what the window does around the
// writer, which itself only formats.
#include "model/editorModel.h"
#include "model/objectKind.h"

#include <functional>
#include <string>

namespace velkora
{

class TKivValueList;

// The replace button's first half: commits the value list's pending edit, for
// a panel shows the panel's own properties (the panel is written from its
// record, whatever element was shown; `whenPanelShown` as in ShowProperties),
// then formats the object.
std::string WriteObject(EditorModel &model, TKivValueList &list, ObjectKind kind,
                        const std::function<void()> &whenPanelShown = {});

} // namespace velkora
