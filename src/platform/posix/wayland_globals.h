#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zembrel::platform::posix {

// The interface names of the globals that the Wayland compositor of $WAYLAND_DISPLAY offers,
// read over a connection of this call's own; empty when there is none to reach or it does not
// answer within limit.
std::vector<std::string> waylandGlobals(std::chrono::milliseconds limit);

} // namespace zembrel::platform::posix
