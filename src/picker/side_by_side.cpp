/*
 * Fans indexed work out to threads, keeps each index's exception in a slot of its own, and
 * rethrows one only after all threads are joined.
 */
#include "picker/side_by_side.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace zembrel::picker {

void runSideBySide(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    // An exception leaving a thread's function would end the program, so none may escape here; no
    // two indexes share a slot, so no lock is needed.
    const auto run = [&](std::size_t index) noexcept {
        try {
            work(index);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(count);
        for (std::size_t index = 1; index < count; ++index) {
            try {
                threads.emplace_back(run, index);
            } catch (const std::system_error&) {
                run(index);
            }
        }
        if (count != 0)
            run(0);
        // Leaving the block joins every thread.
    }
    for (const auto& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace zembrel::picker
