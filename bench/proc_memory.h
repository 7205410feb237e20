#pragma once

#include <cstdint>
#include <optional>

namespace zembrel::bench {

// Resets this process's peak resident size (VmHWM) to its current one; false when the kernel
// does not allow it (clear_refs missing or not writable).
bool resetPeakResident();

// From /proc/self/status, in KiB; empty when the field cannot be read.
std::optional<std::uint64_t> residentKiB();     // VmRSS
std::optional<std::uint64_t> peakResidentKiB(); // VmHWM

} // namespace zembrel::bench
