#pragma once
// The View editor's OpenGL surface following the preview switch: made at
// the first switch-on with the preview's zoom and the menu's choice, started
// on, stopped off.
namespace velkora
{

class TfrmEditor;

void SwitchViewSurface(TfrmEditor &window, bool on);

} // namespace velkora
