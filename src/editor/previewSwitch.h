#pragma once
// The preview switched on or off, and its area resized, as every kind does
// it: the kind's software preview takes the area's size before it is
// switched on, so its first drawing fills the area; a kind previewed on a
// surface of the window's ignores the size (the surface follows its area).
#include <QSize>

#include <optional>

namespace velkora
{

class EditorController;

// `area` none while the window is still being set up: the preview keeps its size.
void SwitchPreview(EditorController &c, bool on, std::optional<QSize> area);
void PreviewAreaResized(EditorController &c, std::optional<QSize> area);

} // namespace velkora
