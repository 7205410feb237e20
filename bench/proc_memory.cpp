/*
 * Reads and resets this process's memory figures through /proc/self; the two readers share one
 * line-by-line search of the status file, opened afresh at each call.
 */
#include "proc_memory.h"

#include <fstream>
#include <string>

namespace zembrel::bench {

namespace {

std::optional<std::uint64_t> statusField(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the match cover the whole field name, not just its beginning.
    const std::string prefix = name + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        try {
            return std::stoull(line.substr(prefix.size())); // "  123456 kB": stoull skips blanks
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

bool resetPeakResident()
{
    // "5" is the value that resets the peak; see proc(5), /proc/[pid]/clear_refs.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Pushes the buffered byte to the kernel now, so that a refusal shows in the stream state
    // returned below.
    clear.flush();
    return static_cast<bool>(clear);
}

std::optional<std::uint64_t> residentKiB() { return statusField("VmRSS"); }
std::optional<std::uint64_t> peakResidentKiB() { return statusField("VmHWM"); }

} // namespace zembrel::bench
