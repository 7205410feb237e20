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

// Starts argv with the environment changed by assignments ("NAME=value") and its standard
// output and error sent to /dev/null (a server's or toolkit's chatter is not the bench's), and
// returns at once. When passFd is not -1 the child gets that
// descriptor as its descriptor 3. The caller ends it with stopProcess.
int startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& assignments,
                 int passFd = -1);

// Sends SIGTERM, waits for the end (SIGKILL after a few seconds) and reaps the child.
void stopProcess(int pid);

} // namespace zembrel::bench
