#include "editor/previewValues.h"

#include "preview/softwarePreview.h"

namespace velkora
{

TextPreviewValues TextPreviewValuesOf(const EditorState &state)
{
    return ReadTextPreviewValues(state.Values);
}

ViewParameters ViewParametersOf(const EditorState &state, bool asStarted)
{
    return ShownViewParameters([&state](const std::string &n) { return state.Values.GetValue(n); },
                               asStarted);
}

} // namespace velkora
