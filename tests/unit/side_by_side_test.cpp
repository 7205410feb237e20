/*
 * Checks runSideBySide, which calls a function once for each index below a count, spread over a
 * limited number of threads, and returns when all calls are done. The tests record what each call
 * did and look at the records only after the return.
 */
#include "platform/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zembrel::platform {
namespace {

TEST(SideBySide, RunsEachIndexOnceOnAtMostTheThreadsAskedFor)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{40}}) {
        for (const std::size_t threads : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
            std::vector<int> runs(count);
            std::vector<std::thread::id> ran(count);
            runSideBySide(count, threads, [&](std::size_t index) {
                ++runs[index];
                // Each call writes only its own elements, so the vectors need no lock.
                ran[index] = std::this_thread::get_id();
            });
            EXPECT_EQ(runs, std::vector<int>(count, 1)) << count << " on " << threads;
            EXPECT_LE(std::set<std::thread::id>(ran.begin(), ran.end()).size(), threads) << count << " on " << threads;
            if (threads == 1) {
                // With one thread the work stays on the caller's own thread. A count of 0 runs
                // nothing and leaves the set empty.
                EXPECT_EQ(std::set<std::thread::id>(ran.begin(), ran.end()).count(std::this_thread::get_id()), count == 0 ? 0u : 1u);
            }
        }
    }
}

TEST(SideBySide, WaitsForAllThenRethrowsTheLowestIndexsFailure)
{
    std::atomic<int> finished = 0;
    try {
        runSideBySide(6, 6, [&](std::size_t index) {
            if (index == 4 || index == 2) {
                ++finished;
                throw std::runtime_error("piece " + std::to_string(index));
            }
            // The four other calls are still asleep when 2 and 4 throw, so a count of 6 shows that
            // the failure waited for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "piece 2");
    }
    EXPECT_EQ(finished, 6);
}

} // namespace
} // namespace zembrel::platform
