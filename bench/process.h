#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zembrel::bench {

// Child processes, started with posix_spawn so that nothing but the exec itself lies between
// the clock and the child. argv[0] is looked up on PATH. Every function waits for the child to
// end and throws std::runtime_error when it cannot start or does not exit with status 0.

// Runs argv with its standard output sent to /dev/null; milliseconds from spawn to exit.
double timeCommand(const std::vector<std::string>& argv);

// Runs argv; milliseconds from spawn until it writes a line equal to line.
double timeUntilLine(const std::vector<std::string>& argv, std::string_view line);

// Runs argv; everything it wrote to its standard output.
std::string captureOutput(const std::vector<std::string>& argv);

} // namespace zembrel::bench
