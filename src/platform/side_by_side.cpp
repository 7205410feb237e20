#include "platform/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/waiting.h"

namespace zembrel::platform {

void runSideBySide(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next = 0;
    const auto run = [&]() noexcept {
        for (std::size_t index; (index = next++) < count;) {
            try {
                work(index);
            } catch (...) {
                failures[index] = std::current_exception();
            }
        }
    };
    // On the user interface thread the threads are started and joined from the worker, so that a
    // piece the file system holds back keeps no one from the window.
    platform::whileServing([&] {
        std::vector<std::jthread> started;
        const std::size_t others = std::min(std::max<std::size_t>(threads, 1), std::max<std::size_t>(count, 1)) - 1;
        started.reserve(others);
        for (std::size_t i = 0; i < others; ++i) {
            try {
                started.emplace_back(run);
            } catch (const std::system_error&) {
                break;
            }
        }
        run();
        // Leaving the block joins every thread.
    });
    for (const auto& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace zembrel::platform
