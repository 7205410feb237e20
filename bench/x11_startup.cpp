#include "x11_startup.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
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

// Adds the colours of the pixels of a rectangle of window to colours.
void addColours(Display* display, Window window, int x, int y, int width, int height, std::set<unsigned long>& colours)
{
    if (width <= 0 || height <= 0)
        return;
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            colours.insert(XGetPixel(image, column, row));
    }
    XDestroyImage(image);
}

// The next event from display, waiting for it until kLimitMs since start; false when none came.
bool nextEvent(Display* display, Clock::time_point start, XEvent& event)
{
    while (XPending(display) == 0) {
        if (millisecondsSince(start) >= kLimitMs)
            return false;
        pollfd waiting{ConnectionNumber(display), POLLIN, 0};
        ::poll(&waiting, 1, 5);
    }
    XNextEvent(display, &event);
    return true;
}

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
    // The number appended to the colon rather than the colon inserted before it: for the insertion
    // at the front GCC 12 at -O3 wrongly warns that the copy may overlap (-Wrestrict).
    display_ = ':';
    display_.append(number, 0, number.find('\n'));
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

PrivateXvfb::Shown PrivateXvfb::startUntilPainted(const std::vector<std::string>& argv)
{
    Display* const display = connection_->display;
    int damageEvents = 0, damageErrors = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors))
        throw std::runtime_error("Xvfb has no DAMAGE extension");
    // Whatever an earlier run left in the queue is not this run's.
    XSync(display, True);
    const auto start = Clock::now();
    const int pid = startProcess(argv, {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"});
    Window window = 0;
    XEvent event;
    while (window == 0 && nextEvent(display, start, event)) {
        if (event.type == MapNotify && !event.xmap.override_redirect)
            window = event.xmap.window;
    }
    // The pixels are read when the server says the window was drawn on (and once at first, for
    // drawing done before the damage was watched), not over and over: each read holds up the
    // server, and with it the program's own drawing.
    double painted = -1;
    if (window != 0) {
        const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        while (painted < 0) {
            XDamageSubtract(display, damage, None, None);
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, window, &attributes) == 0)
                break;
            // Three rows across the window: together they cross every control.
            std::set<unsigned long> colours;
            for (const int row : {attributes.height / 4, attributes.height / 2, attributes.height * 3 / 4})
                addColours(display, window, 0, row, attributes.width, 1, colours);
            if (colours.size() >= kPaintedColours) {
                painted = millisecondsSince(start);
                break;
            }
            bool damaged = false;
            while (!damaged && nextEvent(display, start, event))
                damaged = event.type == damageEvents + XDamageNotify;
            if (!damaged)
                break;
        }
        XDamageDestroy(display, damage);
    }
    if (painted < 0) {
        stopProcess(pid);
        throw std::runtime_error(argv.front() + " showed no painted window on Xvfb");
    }
    return Shown{pid, window, painted};
}

double PrivateXvfb::timeToPaintedPixels(const std::vector<std::string>& argv)
{
    const Shown shown = startUntilPainted(argv);
    stopProcess(shown.pid);
    return shown.ms;
}

double PrivateXvfb::timeClickToEntries(const std::vector<std::string>& argv, const ListClick& click)
{
    return timeLoadsToEntries(argv, click, 1).front();
}

std::vector<double> PrivateXvfb::timeLoadsToEntries(const std::vector<std::string>& argv, const ListClick& click,
                                                    int loads)
{
    Display* const display = connection_->display;
    int damageEvents = 0, damageErrors = 0, xtest = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors) ||
        !XTestQueryExtension(display, &xtest, &damageErrors, &major, &minor))
        throw std::runtime_error("Xvfb has no DAMAGE or XTEST extension");
    const Shown shown = startUntilPainted(argv);
    ::usleep(static_cast<useconds_t>(click.settleMs) * 1000);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, shown.window, &attributes) == 0) {
        stopProcess(shown.pid);
        throw std::runtime_error(argv.front() + ": its window went away");
    }
    // The window may be shown at another scale than the layout's 96 dpi.
    const double scale = static_cast<double>(attributes.width) / click.clientWidth;
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    const Box list{scaled(click.entryList.left), scaled(click.entryList.top), scaled(click.entryList.width),
                   scaled(click.entryList.height)};
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, shown.window, DefaultRootWindow(display),
                          scaled(click.fileList.left + click.fileList.width / 4), scaled(click.fileList.top + 9),
                          &rootX, &rootY, &child);
    const Damage damage = XDamageCreate(display, shown.window, XDamageReportRawRectangles);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XSync(display, False);
    // The inside of the list, past its frame, over its first rows.
    const int inset = std::max(3, scaled(3));
    const int rows = std::min(list.height - 2 * inset, scaled(60));
    const KeyCode keys[] = {XKeysymToKeycode(display, XK_Down), XKeysymToKeycode(display, XK_Up)};
    std::vector<double> times;
    for (int load = 0; load < loads; ++load) {
        if (load > 0)
            ::usleep(300'000); // a person's pace, and time for what the program leaves for later
        XDamageSubtract(display, damage, None, None);
        XSync(display, True); // the damage of the time before the input is not its own
        const auto start = Clock::now();
        if (load == 0) {
            XTestFakeButtonEvent(display, 1, True, 0);
            XTestFakeButtonEvent(display, 1, False, 0);
        } else {
            const KeyCode key = keys[(load - 1) % 2];
            XTestFakeKeyEvent(display, key, True, 0);
            XTestFakeKeyEvent(display, key, False, 0);
        }
        XFlush(display);
        double painted = -1;
        while (painted < 0) {
            XEvent event;
            if (!nextEvent(display, start, event))
                break;
            if (event.type != damageEvents + XDamageNotify)
                continue;
            const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
            if (area.x >= list.left + list.width || area.x + area.width <= list.left ||
                area.y >= list.top + list.height || area.y + area.height <= list.top)
                continue;
            std::set<unsigned long> colours;
            addColours(display, shown.window, list.left + inset, list.top + inset, list.width - 2 * inset, rows,
                       colours);
            if (colours.size() >= 2)
                painted = millisecondsSince(start);
        }
        if (painted < 0) {
            XDamageDestroy(display, damage);
            stopProcess(shown.pid);
            std::string what = argv.front();
            what += ": the entry list was never drawn after load ";
            what += std::to_string(load + 1);
            throw std::runtime_error(what);
        }
        times.push_back(painted);
    }
    XDamageDestroy(display, damage);
    stopProcess(shown.pid);
    return times;
}

} // namespace zembrel::bench
