#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zembrel::bench {

struct Box {
    int left, top, width, height;
};

// A private Xvfb for as long as the object lives, on a display number the server picks itself.
class PrivateXvfb {
public:
    // Throws std::runtime_error when the server does not come up.
    PrivateXvfb();
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    // The server's display name, ":N".
    const std::string& display() const { return display_; }

    // Milliseconds from starting argv (with DISPLAY set to this server) until its first top-level
    // window is mapped and shows painted pixels, watched from outside the program as a person
    // would see it; the program is ended afterwards.
    double timeToPaintedPixels(const std::vector<std::string>& argv);

    // Where to click and what to watch in a window laid out at clientWidth pixels across (it
    // may be shown scaled): the file list and the entry list, in that layout's pixels.
    struct ListClick {
        int clientWidth;
        Box fileList;
        Box entryList;
        int settleMs; // the time a person takes to click once the window shows
    };
    // Starts argv, waits for its window to show painted pixels and then settleMs, clicks the
    // first row of the file list with XTest and returns the milliseconds from the press until
    // the X server reports (XDamage) the entry list drawn with something on it; the program is
    // ended afterwards.
    double timeClickToEntries(const std::vector<std::string>& argv, const ListClick& click);
    // As timeClickToEntries, and then loads - 1 more in the same process, each a while after the
    // one before: a key on the file list (Down, then Up, by turns) that selects the other of its
    // first two rows. The milliseconds of each, from the click or the key until the entry list
    // is drawn again with something on it; the click's first.
    std::vector<double> timeLoadsToEntries(const std::vector<std::string>& argv, const ListClick& click, int loads);

private:
    struct Connection;
    // Starts argv and returns its pid and its first top-level window once it shows painted
    // pixels, and the milliseconds that took; throws when it never does (the program is ended).
    struct Shown {
        int pid;
        unsigned long window;
        double ms;
    };
    Shown startUntilPainted(const std::vector<std::string>& argv);
    int serverPid_ = -1;
    std::string display_;
    std::unique_ptr<Connection> connection_;
};

} // namespace zembrel::bench
