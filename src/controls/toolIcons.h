#pragma once
// The editors' own icons, drawn as paths at whatever size and pixel ratio a
// control asks for, in the colours of the application's palette at the time
// they are drawn: sharp on a 2x screen and readable on a dark theme.
#include <QIcon>

namespace velkora
{

enum class ToolIcon {
    // The element pictures, in the order of the element selector's images:
    // the panel, then one per add button.
    Panel,
    Button,
    Digits,
    Window,
    HorizontalBar,
    VerticalBar,
    HorizontalSlider,
    VerticalSlider,
    // The tool buttons'.
    Refresh,
    Close,
    Undo,
    Redo,
    Delete,
    Ok,
    Cancel,
};

QIcon MakeToolIcon(ToolIcon which);

} // namespace velkora
