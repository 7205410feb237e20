#pragma once

#include <cstddef>
#include <functional>

namespace zembrel::picker {

// Runs work(0) to work(count - 1) side by side, each on a thread of its own and work(0) on the
// calling thread, and returns once all of them have finished; where the system cannot start
// another thread, the calling thread does that work itself. Each index runs exactly once. Then
// rethrows the exception of the lowest index that threw one.
void runSideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace zembrel::picker
