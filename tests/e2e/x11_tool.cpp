// Small X11 helper for the end-to-end tests, for the two things the stock X tools here cannot do:
//   x11_tool close WINDOW   ask a window to close as a window manager's close box does
//                           (a WM_DELETE_WINDOW client message; the client decides what happens)
//   x11_tool shot FILE.ppm  save the whole screen as a binary PPM, for looking at a failure
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int closeWindow(Display* dpy, const char* idText)
{
    char* end = nullptr;
    const unsigned long id = std::strtoul(idText, &end, 0);
    if (end == idText || *end != '\0' || id == 0) {
        std::fprintf(stderr, "x11_tool: bad window id '%s'\n", idText);
        return 2;
    }
    const Window win = static_cast<Window>(id);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);

    // Only a client that takes part in WM_DELETE_WINDOW may be sent it.
    Atom* list = nullptr;
    int count = 0;
    bool supported = false;
    if (XGetWMProtocols(dpy, win, &list, &count) != 0) {
        for (int i = 0; i < count; ++i)
            supported = supported || list[i] == deleteWindow;
        XFree(list);
    }
    if (!supported) {
        std::fprintf(stderr, "x11_tool: window 0x%lx does not take WM_DELETE_WINDOW\n", id);
        return 1;
    }

    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(deleteWindow);
    ev.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(dpy, win, False, NoEventMask, &ev) == 0) {
        std::fprintf(stderr, "x11_tool: XSendEvent failed\n");
        return 1;
    }
    XSync(dpy, False);
    return 0;
}

int screenshot(Display* dpy, const char* path)
{
    const Window root = XDefaultRootWindow(dpy);
    XWindowAttributes attrs;
    if (XGetWindowAttributes(dpy, root, &attrs) == 0)
        return 1;
    XImage* img = XGetImage(dpy, root, 0, 0, static_cast<unsigned>(attrs.width),
                            static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (img == nullptr)
        return 1;
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        XDestroyImage(img);
        std::perror(path);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", attrs.width, attrs.height);
    for (int y = 0; y < attrs.height; ++y) {
        for (int x = 0; x < attrs.width; ++x) {
            const unsigned long px = XGetPixel(img, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>((px & img->red_mask) >> 16),
                                          static_cast<unsigned char>((px & img->green_mask) >> 8),
                                          static_cast<unsigned char>(px & img->blue_mask)};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    std::fclose(out);
    XDestroyImage(img);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: x11_tool close WINDOW | x11_tool shot FILE.ppm\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "x11_tool: cannot open display\n");
        return 1;
    }
    const std::string cmd = argv[1];
    int rc = 2;
    if (cmd == "close")
        rc = closeWindow(dpy, argv[2]);
    else if (cmd == "shot")
        rc = screenshot(dpy, argv[2]);
    else
        std::fprintf(stderr, "x11_tool: unknown command '%s'\n", argv[1]);
    XCloseDisplay(dpy);
    return rc;
}
