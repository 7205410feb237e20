#include "x11_startup.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>

#include "process.h"
#include "stats.h"

namespace zembrel::bench {

namespace {

constexpr double kLimitMs = 30'000;

// A window that was mapped but not yet drawn shows one colour (the root's, or its background);
// drawn widgets bring frames, fields and text.
constexpr std::size_t kPaintedColours = 3;

// Never exits the bench on a protocol error (a window gone between two requests); the caller
// notices the failed request instead.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

struct PrivateXvfb::Connection {
    Display* display = nullptr;
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
};

PrivateXvfb::PrivateXvfb() : connection_(std::make_unique<Connection>())
{
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) == -1)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    // setpriv ends the server with the bench, whatever way the bench ends.
    try {
        serverPid_ = startProcess({"setpriv", "--pdeathsig", "KILL", "--", "Xvfb", "-displayfd", "3", "-screen",
                                   "0", "1280x800x24", "-nolisten", "tcp", "-noreset", "-br"},
                                  {}, ends[1]);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw;
    }
    ::close(ends[1]);
    std::string number;
    pollfd waiting{ends[0], POLLIN, 0};
    const auto start = Clock::now();
    while (number.find('\n') == std::string::npos && millisecondsSince(start) < 10'000) {
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        std::array<char, 16> chunk{};
        const ssize_t count = ::read(ends[0], chunk.data(), chunk.size());
        if (count <= 0)
            break;
        number.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    if (number.find('\n') == std::string::npos) {
        stopProcess(serverPid_);
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    XSetErrorHandler(ignoreErrors);
    connection_->display = XOpenDisplay(display_.c_str());
    if (connection_->display == nullptr) {
        stopProcess(serverPid_);
        throw std::runtime_error("cannot connect to Xvfb on " + display_);
    }
    XSelectInput(connection_->display, DefaultRootWindow(connection_->display), SubstructureNotifyMask);
    XSync(connection_->display, False);
}

PrivateXvfb::~PrivateXvfb()
{
    connection_.reset();
    if (serverPid_ != -1)
        stopProcess(serverPid_);
}

double PrivateXvfb::timeToPaintedPixels(const std::vector<std::string>& argv)
{
    Display* const display = connection_->display;
    // Whatever an earlier run left in the queue is not this run's.
    XSync(display, True);
    const auto start = Clock::now();
    const int pid = startProcess(argv, {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"});
    Window window = 0;
    double painted = -1;
    while (painted < 0 && millisecondsSince(start) < kLimitMs) {
        if (window == 0) {
            if (XPending(display) == 0) {
                pollfd waiting{ConnectionNumber(display), POLLIN, 0};
                ::poll(&waiting, 1, 5);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                window = event.xmap.window;
            continue;
        }
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0)
            break;
        // Three rows across the window: together they cross every control.
        std::set<unsigned long> colours;
        for (const int row : {attributes.height / 4, attributes.height / 2, attributes.height * 3 / 4}) {
            XImage* image = XGetImage(display, window, 0, row, static_cast<unsigned>(attributes.width), 1,
                                      AllPlanes, ZPixmap);
            if (image == nullptr)
                continue;
            for (int x = 0; x < attributes.width; ++x)
                colours.insert(XGetPixel(image, x, 0));
            XDestroyImage(image);
        }
        if (colours.size() >= kPaintedColours)
            painted = millisecondsSince(start);
    }
    stopProcess(pid);
    if (painted < 0)
        throw std::runtime_error(argv.front() + " showed no painted window on Xvfb");
    return painted;
}

} // namespace zembrel::bench
