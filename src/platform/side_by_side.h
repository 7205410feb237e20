#pragma once

#include <cstddef>
#include <functional>

namespace zembrel::platform {

// Runs work(0) to work(count - 1) on up to threads threads side by side, the calling thread one
// of them, each thread taking the lowest index not taken yet; returns once all have finished.
// Where the system cannot start another thread, the threads started do the work. Each index
// runs exactly once. Then rethrows the exception of the lowest index that threw one.
void runSideBySide(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

} // namespace zembrel::platform
