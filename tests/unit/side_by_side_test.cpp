#include "picker/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zembrel::picker {
namespace {

TEST(SideBySide, RunsEachIndexOnceAndTheFirstOnTheCallingThread)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
        std::vector<int> runs(count);
        std::vector<std::thread::id> threads(count);
        runSideBySide(count, [&](std::size_t index) {
            ++runs[index];
            threads[index] = std::this_thread::get_id();
        });
        EXPECT_EQ(runs, std::vector<int>(count, 1));
        if (count != 0) {
            EXPECT_EQ(threads[0], std::this_thread::get_id());
        }
    }
}

TEST(SideBySide, WaitsForAllThenRethrowsTheLowestIndexsFailure)
{
    std::atomic<int> finished = 0;
    try {
        runSideBySide(6, [&](std::size_t index) {
            if (index == 4 || index == 2) {
                ++finished;
                throw std::runtime_error("piece " + std::to_string(index));
            }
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
} // namespace zembrel::picker
