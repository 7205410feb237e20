#pragma once

#include <X11/Xlib.h>

#include <cstring>

// Sends the window a _NET_WM_PING as a window manager does; its client answers by sending the
// message back to the root window with the same stamp. False where the request could not be made.
inline bool sendPing(Display* dpy, Window win, long stamp)
{
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "_NET_WM_PING", False));
    ev.xclient.data.l[1] = stamp; // the timestamp the answer carries back
    ev.xclient.data.l[2] = static_cast<long>(win);
    return XSendEvent(dpy, win, False, NoEventMask, &ev) != 0;
}
