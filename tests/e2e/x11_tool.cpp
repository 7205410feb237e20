// Small X11 helper for the end-to-end tests, for the things the stock X tools here cannot do:
//   x11_tool close WINDOW   ask a window to close as a window manager's close box does
//                           (a WM_DELETE_WINDOW client message; the client decides what happens)
//   x11_tool shot FILE.ppm  save the whole screen as a binary PPM, for looking at a failure
//   x11_tool multiple T...  ask the CLIPBOARD owner for the targets T in one MULTIPLE request
//                           and print one line per target: "T: text", "T: atoms: A B ...",
//                           "T: 32-bit: N" or "T: refused"
//   x11_tool settle WINDOW  wait until the window's client has taken in every event sent before:
//                           it answers two _NET_WM_PINGs, one after the other (exit 0; 1 if the
//                           window is gone or never takes pings, 3 if no answer within 20 s)
//   x11_tool bind TEXT      give every character of TEXT (UTF-8) that no key types a spare key
//                           code of its own, so that xdotool types it without remapping a key
//                           per character, which a client may read before the new map
//   x11_tool forge-clear    send the CLIPBOARD owner a SelectionClear, as any client can (the
//                           event then has send_event set), as if another program had copied
//   x11_tool grab-incr S    ask for the clipboard as UTF8_STRING; once the owner answers with
//                           INCR, ask for the first piece and grab the server for S seconds,
//                           saying "grabbed" on standard output once the grab holds
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x11_ping.h"

namespace {

// The window an argument names (decimal or 0x hex), or 0 after saying why not.
Window windowFromText(const char* idText)
{
    char* end = nullptr;
    const unsigned long id = std::strtoul(idText, &end, 0);
    if (end == idText || *end != '\0' || id == 0) {
        std::fprintf(stderr, "x11_tool: bad window id '%s'\n", idText);
        return 0;
    }
    return static_cast<Window>(id);
}

// Whether the window's client takes part in the WM_PROTOCOLS message protocol: only then may
// it be sent one.
bool takesProtocol(Display* dpy, Window win, Atom protocol)
{
    Atom* list = nullptr;
    int count = 0;
    bool takes = false;
    if (XGetWMProtocols(dpy, win, &list, &count) != 0) {
        for (int i = 0; i < count; ++i)
            takes = takes || list[i] == protocol;
        XFree(list);
    }
    return takes;
}

int closeWindow(Display* dpy, const char* idText)
{
    const Window win = windowFromText(idText);
    if (win == 0)
        return 2;
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);

    if (!takesProtocol(dpy, win, deleteWindow)) {
        std::fprintf(stderr, "x11_tool: window 0x%lx does not take WM_DELETE_WINDOW\n", win);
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

// Waits up to about 5 s for the SelectionNotify that answers a request of win.
bool awaitSelectionNotify(Display* dpy, Window win, XEvent& ev)
{
    for (int i = 0; i < 500; ++i) {
        if (XCheckTypedWindowEvent(dpy, win, SelectionNotify, &ev))
            return true;
        usleep(10000);
    }
    return false;
}

int multiple(Display* dpy, int count, char** targets)
{
    const Window win = XCreateSimpleWindow(dpy, XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom pairsAtom = XInternAtom(dpy, "X11_TOOL_PAIRS", False);
    std::vector<Atom> pairs;
    for (int i = 0; i < count; ++i) {
        pairs.push_back(XInternAtom(dpy, targets[i], False));
        pairs.push_back(XInternAtom(dpy, ("X11_TOOL_" + std::to_string(i)).c_str(), False));
    }
    std::vector<long> values(pairs.begin(), pairs.end()); // Xlib takes format 32 as long
    XChangeProperty(dpy, win, pairsAtom, XInternAtom(dpy, "ATOM_PAIR", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False), XInternAtom(dpy, "MULTIPLE", False),
                      pairsAtom, win, CurrentTime);
    XFlush(dpy);
    XEvent ev;
    if (!awaitSelectionNotify(dpy, win, ev) || ev.xselection.property == None) {
        std::fprintf(stderr, "x11_tool: MULTIPLE was refused\n");
        return 1;
    }
    auto read = [&](Atom property, Atom& type, int& format, std::vector<unsigned char>& data) {
        unsigned long items = 0, after = 0;
        unsigned char* bytes = nullptr;
        if (XGetWindowProperty(dpy, win, property, 0, 1 << 20, False, AnyPropertyType, &type,
                               &format, &items, &after, &bytes) != Success)
            return false;
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        data.assign(bytes, bytes + items * unit);
        XFree(bytes);
        return true;
    };
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> data;
    if (!read(pairsAtom, type, format, data) || format != 32)
        return 1;
    const auto* answered = reinterpret_cast<const long*>(data.data());
    for (int i = 0; i < count; ++i) {
        const auto property = static_cast<Atom>(answered[2 * i + 1]);
        std::printf("%s: ", targets[i]);
        std::vector<unsigned char> value;
        if (property == None || !read(property, type, format, value) || type == None) {
            std::printf("refused\n");
        } else if (format == 8) {
            std::printf("text: %.*s\n", static_cast<int>(value.size()), reinterpret_cast<const char*>(value.data()));
        } else if (type == XA_ATOM) {
            std::printf("atoms:");
            for (std::size_t k = 0; k < value.size() / sizeof(long); ++k) {
                char* name = XGetAtomName(dpy, static_cast<Atom>(reinterpret_cast<const long*>(value.data())[k]));
                std::printf(" %s", name);
                XFree(name);
            }
            std::printf("\n");
        } else {
            std::printf("32-bit: %ld\n", reinterpret_cast<const long*>(value.data())[0]);
        }
    }
    XDestroyWindow(dpy, win);
    return 0;
}

// The window's client answers a _NET_WM_PING on the root window once it has read every event
// queued before it; the second ping, sent after the first answer, is read in a later pass of its
// event loop, after what the first pass queued for its widgets was delivered.
int settle(Display* dpy, const char* idText)
{
    const Window win = windowFromText(idText);
    if (win == 0)
        return 2;
    const Window root = XDefaultRootWindow(dpy);
    const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!takesProtocol(dpy, win, ping))
        return 1;
    XSelectInput(dpy, root, StructureNotifyMask); // where Qt sends its answer
    XSelectInput(dpy, win, StructureNotifyMask);
    for (long serial = 1; serial <= 2; ++serial) {
        if (!sendPing(dpy, win, serial))
            return 1;
        XSync(dpy, False);
        bool answered = false;
        for (int i = 0; i < 20000 && !answered; ++i) {
            while (XPending(dpy) > 0) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type == DestroyNotify && ev.xdestroywindow.window == win)
                    return 1;
                answered = answered || (ev.type == ClientMessage && ev.xclient.window == root &&
                                        static_cast<Atom>(ev.xclient.data.l[0]) == ping &&
                                        ev.xclient.data.l[1] == serial);
            }
            if (!answered)
                usleep(1000);
        }
        if (!answered)
            return 3;
    }
    return 0;
}

// The code points of UTF-8 text; a byte that starts no sequence stands for itself.
std::vector<unsigned long> codePoints(const std::string& text)
{
    std::vector<unsigned long> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : b >> 3 == 30 ? 4 : 1;
        unsigned long c = length == 1 ? b : b & (0x3Fu >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        points.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

int bind(Display* dpy, const char* text)
{
    int low = 0, high = 0;
    XDisplayKeycodes(dpy, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (map == nullptr)
        return 1;
    auto bound = [&](KeySym keysym) {
        for (int i = 0; i < (high - low + 1) * perCode; ++i) {
            if (map[i] == keysym)
                return true;
        }
        return false;
    };
    int spare = high;
    for (const unsigned long c : codePoints(text)) {
        if (c < 0x20 || c == 0x7F)
            continue; // typed by keys of their own (Return, Tab)
        const KeySym keysym = c < 0x100 ? c : 0x1000000 + c;
        if (bound(keysym))
            continue;
        // A key code that types nothing yet, from the top down.
        while (spare >= low) {
            bool empty = true;
            for (int k = 0; k < perCode; ++k)
                empty = empty && map[(spare - low) * perCode + k] == NoSymbol;
            if (empty)
                break;
            --spare;
        }
        if (spare < low) {
            std::fprintf(stderr, "x11_tool: no spare key code left for U+%04lX\n", c);
            XFree(map);
            return 1;
        }
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(dpy, spare, 2, both, 1);
        for (int k = 0; k < perCode; ++k)
            map[(spare - low) * perCode + k] = k < 2 ? keysym : NoSymbol;
        --spare;
    }
    XFree(map);
    XSync(dpy, False);
    return 0;
}

int forgeClear(Display* dpy)
{
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Window owner = XGetSelectionOwner(dpy, clipboard);
    if (owner == None) {
        std::fprintf(stderr, "x11_tool: nobody owns the clipboard\n");
        return 1;
    }
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xselectionclear.type = SelectionClear;
    ev.xselectionclear.window = owner;
    ev.xselectionclear.selection = clipboard;
    ev.xselectionclear.time = CurrentTime;
    XSendEvent(dpy, owner, False, NoEventMask, &ev);
    XSync(dpy, False);
    return 0;
}

int grabDuringIncr(Display* dpy, const char* secondsText)
{
    const int seconds = std::atoi(secondsText);
    const Window win = XCreateSimpleWindow(dpy, XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, win, PropertyChangeMask);
    const Atom property = XInternAtom(dpy, "X11_TOOL_PASTE", False);
    XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False), XInternAtom(dpy, "UTF8_STRING", False),
                      property, win, CurrentTime);
    XFlush(dpy);
    XEvent ev;
    if (!awaitSelectionNotify(dpy, win, ev) || ev.xselection.property == None) {
        std::fprintf(stderr, "x11_tool: the paste was refused\n");
        return 1;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(dpy, win, property, 0, 1, False, AnyPropertyType, &type, &format, &items,
                       &after, &bytes);
    if (bytes != nullptr)
        XFree(bytes);
    if (type != XInternAtom(dpy, "INCR", False)) {
        std::fprintf(stderr, "x11_tool: the owner did not answer with INCR\n");
        return 1;
    }
    // Deleting the notice asks for the first piece: the owner writes it into the grab.
    XDeleteProperty(dpy, win, property);
    XGrabServer(dpy);
    XSync(dpy, False);
    std::printf("grabbed\n");
    std::fflush(stdout);
    sleep(static_cast<unsigned>(seconds));
    XUngrabServer(dpy);
    XSync(dpy, False);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool many = argc >= 3 && std::strcmp(argv[1], "multiple") == 0;
    const bool forge = argc == 2 && std::strcmp(argv[1], "forge-clear") == 0;
    if (argc != 3 && !many && !forge) {
        std::fprintf(stderr, "usage: x11_tool close WINDOW | shot FILE.ppm | multiple TARGET... | "
                             "forge-clear | grab-incr SECONDS | settle WINDOW | bind TEXT\n");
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
    else if (cmd == "multiple")
        rc = multiple(dpy, argc - 2, argv + 2);
    else if (cmd == "forge-clear")
        rc = forgeClear(dpy);
    else if (cmd == "grab-incr")
        rc = grabDuringIncr(dpy, argv[2]);
    else if (cmd == "settle")
        rc = settle(dpy, argv[2]);
    else if (cmd == "bind")
        rc = bind(dpy, argv[2]);
    else
        std::fprintf(stderr, "x11_tool: unknown command '%s'\n", argv[1]);
    XCloseDisplay(dpy);
    return rc;
}
