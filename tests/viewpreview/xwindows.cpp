/*
 * Counts the windows below an X window by walking the tree with XQueryTree on a separate
 * connection, while a temporary error handler lets a vanished window end in -1.
 */
#include "xwindows.h"

#include <X11/Xlib.h>

namespace velkora::test
{

namespace
{

// A window destroyed meanwhile is an error reply, not a reason to exit.
int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

int CountBelow(Display *display, Window window)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return -1;
    int total = int(count);
    for (unsigned int i = 0; i < count; ++i) {
        const int below = CountBelow(display, children[i]);
        if (below < 0) {
            total = -1;
            break;
        }
        total += below;
    }
    // Reached after a failed branch too, since the loop breaks instead of returning, so the list
    // is freed either way.
    if (children)
        XFree(children);
    return total;
}

} // namespace

int CountDescendantWindows(unsigned long window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    auto previous = XSetErrorHandler(IgnoreErrors);
    const int count = CountBelow(display, Window(window));
    // Collects outstanding errors while the ignoring handler is still set; Xlib's default handler
    // would end the process.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return count;
}

} // namespace velkora::test
