/*
 * Holds a separate connection to the default X display and sends it move and resize requests for a
 * window given by id. Flushing pushes each request out of Xlib's buffer at once, but does not wait
 * until the server has acted on it.
 */
#include "xclient.h"

#include <X11/Xlib.h>

namespace velkora::test
{

XClient::XClient() : display_(XOpenDisplay(nullptr)) {}

XClient::~XClient()
{
    if (display_)
        XCloseDisplay(static_cast<Display *>(display_));
}

void XClient::Resize(unsigned long window, int width, int height)
{
    XResizeWindow(static_cast<Display *>(display_), window, unsigned(width), unsigned(height));
    XFlush(static_cast<Display *>(display_));
}

void XClient::MoveResize(unsigned long window, int x, int y, int width, int height)
{
    XMoveResizeWindow(static_cast<Display *>(display_), window, x, y, unsigned(width),
                      unsigned(height));
    XFlush(static_cast<Display *>(display_));
}

void XClient::Move(unsigned long window, int x, int y)
{
    XMoveWindow(static_cast<Display *>(display_), window, x, y);
    XFlush(static_cast<Display *>(display_));
}

} // namespace velkora::test
