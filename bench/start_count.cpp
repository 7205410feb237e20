#include "start_count.h"

#include <sstream>
#include <stdexcept>

#include "process.h"

namespace zembrel::bench {

std::optional<double> instructionsToFirstPaint(const std::string& program, const std::string& display)
{
    std::string report;
    try {
        // The program ends itself after its first picture (first_paint_exit.cpp); callgrind's
        // own lines come on standard output, each led by the process's number.
        report = captureOutput({"env", "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                "LD_PRELOAD=" ZEMBREL_FIRST_PAINT_EXIT, "valgrind", "--tool=callgrind",
                                "--callgrind-out-file=/dev/null", "--log-fd=1", program});
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    // The program's process is the one valgrind speaks of first; a process it forks (Qt's D-Bus
    // looking for a session bus) reports its own count, which includes the program's until then.
    std::istringstream lines(report);
    std::string line, process;
    while (std::getline(lines, line)) {
        if (line.rfind("==", 0) != 0)
            continue;
        const auto close = line.find("==", 2);
        if (close == std::string::npos)
            continue;
        const auto who = line.substr(0, close + 2);
        if (process.empty())
            process = who;
        const auto collected = line.find("Collected : ");
        if (who == process && collected != std::string::npos)
            return std::stod(line.substr(collected + 12));
    }
    return std::nullopt;
}

} // namespace zembrel::bench
