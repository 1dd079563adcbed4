#pragma once
// Counts the X windows below a window, through a connection of its own, to
// see that a released preview surface is gone from the display. Kept apart
// because Xlib's macros clash with the test framework's names.

namespace velkora::test
{

// -1 when the display cannot be opened or the window does not exist.
int CountDescendantWindows(unsigned long window);

} // namespace velkora::test
