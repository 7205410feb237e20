#pragma once

#include <optional>
#include <string>

namespace zembrel::bench {

// The instructions a program runs from its start until it sends its first picture to the X
// server of display, all its threads together, as valgrind's callgrind counts them: a figure
// that the machine's load does not move. Nothing where valgrind cannot run it.
std::optional<double> instructionsToFirstPaint(const std::string& program, const std::string& display);

} // namespace zembrel::bench
