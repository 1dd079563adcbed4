#pragma once
// What the Text and View previews take from the object's record. A property
// the engine edition does not offer counts as not written, as the value list
// has no entry for it.
#include "editor/editorDocument.h"
#include "preview/textRenderer.h"
#include "preview/viewScene.h"

#include <string_view>

namespace velkora
{

// The values a Text's preview draws with.
TextPreviewValues TextPreviewValuesOf(const TTextProperties &text);
TextPreviewValues TextPreviewValuesOf(const EditorState &state);
// The values a View's frame is drawn with, as ShownViewParameters makes them.
ViewParameters ViewParametersOf(const EditorModel &model, bool asStarted);
ViewParameters ViewParametersOf(const EditorState &state, bool asStarted);
// A View property's text in the record, empty where the engine edition
// does not offer it.
std::string ViewRecordText(const EditorModel &model, const std::string &name);

// The object's whole-number property `name` (its layer, its place), 0 where
// it is no number.
int RecordInteger(const EditorModel &model, ObjectKind kind, std::string_view name);
// Whether the object's visible flag lets it start shown.
bool RecordStartsShown(const EditorModel &model, ObjectKind kind);

} // namespace velkora
