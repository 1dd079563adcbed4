#pragma once
// What the Text and View previews take from the object being edited.
#include "editor/editorDocument.h"
#include "preview/textRenderer.h"
#include "preview/viewScene.h"

namespace velkora
{

// The values a Text's preview draws with.
TextPreviewValues TextPreviewValuesOf(const EditorState &state);
// The values a View's frame is drawn with, as ShownViewParameters makes them.
ViewParameters ViewParametersOf(const EditorState &state, bool asStarted);

} // namespace velkora
