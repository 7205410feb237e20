// Watches the program's window from outside, as a window manager and a person see it:
//   window_watch pings WINDOW SECONDS   sends the window a _NET_WM_PING every 25 ms for SECONDS
//                                       and prints the longest any ping waited for its answer
//                                       ("longest 12 ms, 80 of 80 answered"); a ping still
//                                       unanswered at the end counts with the time it waited
//   window_watch cursor                 prints a digest of the pointer's picture where it is now
//                                       (XFixes), to tell one pointer shape from another
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <time.h>

#include "x11_ping.h"

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start, Clock::time_point end)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
}

int pings(Display* dpy, Window win, double seconds)
{
    const Window root = XDefaultRootWindow(dpy);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
    // The answer goes to the root window; Qt sends it to whoever listens there for its own
    // changes, or redirects its children's (a window manager), so the first will do.
    XSelectInput(dpy, root, StructureNotifyMask);
    std::map<long, Clock::time_point> waiting;
    long longest = 0;
    int sent = 0;
    int answered = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto next = start;
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            const long stamp = ++sent; // a serial of our own stands in for the server time
            sendPing(dpy, win, stamp);
            XFlush(dpy);
            waiting[stamp] = Clock::now();
            next += std::chrono::milliseconds(25);
        }
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != ClientMessage || ev.xclient.message_type != protocols ||
                static_cast<Atom>(ev.xclient.data.l[0]) != ping)
                continue;
            const auto found = waiting.find(ev.xclient.data.l[1]);
            if (found == waiting.end())
                continue;
            const long took = msSince(found->second, Clock::now());
            longest = took > longest ? took : longest;
            waiting.erase(found);
            ++answered;
        }
        struct timespec pause {0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    for (const auto& [stamp, at] : waiting) {
        const long took = msSince(at, Clock::now());
        longest = took > longest ? took : longest;
    }
    std::printf("longest %ld ms, %d of %d answered\n", longest, answered, sent);
    return 0;
}

int cursor(Display* dpy)
{
    int event = 0;
    int error = 0;
    if (!XFixesQueryExtension(dpy, &event, &error)) {
        std::fprintf(stderr, "window_watch: no XFixes\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(dpy);
    if (image == nullptr)
        return 1;
    unsigned long long digest = 1469598103934665603ULL;
    for (int i = 0; i < image->width * image->height; ++i) {
        digest ^= static_cast<unsigned long long>(image->pixels[i] & 0xffffffffUL);
        digest *= 1099511628211ULL;
    }
    std::printf("%dx%d %016llx\n", image->width, image->height, digest);
    XFree(image);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (!((cmd == "pings" && argc == 4) || (cmd == "cursor" && argc == 2))) {
        std::fprintf(stderr, "usage: window_watch pings WINDOW SECONDS | cursor\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "window_watch: cannot open display\n");
        return 1;
    }
    const int rc = cmd == "pings"
                       ? pings(dpy, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::atof(argv[3]))
                       : cursor(dpy);
    XCloseDisplay(dpy);
    return rc;
}
