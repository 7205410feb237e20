#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zembrel::bench {

// A private Xvfb for as long as the object lives, on a display number the server picks itself.
class PrivateXvfb {
public:
    // Throws std::runtime_error when the server does not come up.
    PrivateXvfb();
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    // Milliseconds from starting argv (with DISPLAY set to this server) until its first top-level
    // window is mapped and shows painted pixels, watched from outside the program as a person
    // would see it; the program is ended afterwards.
    double timeToPaintedPixels(const std::vector<std::string>& argv);

private:
    struct Connection;
    int serverPid_ = -1;
    std::string display_;
    std::unique_ptr<Connection> connection_;
};

} // namespace zembrel::bench
