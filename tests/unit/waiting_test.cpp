#include "platform/waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/event_source.h"

namespace zembrel::platform {
namespace {

// A pump that waits for the call as a backend does, and tells what it was asked to do. Its
// deadlines pass before the call is done, as if each call took long. A call done within
// kServeAfter is never served: the tests' calls last until the pump has served (untilServed).
class RecordingPump final : public Pump {
public:
    bool serve(const std::atomic<bool>& done, WaitClock::time_point deadline) override
    {
        waitingWhenServed = waitingWhenServed || isWaiting();
        if (whileServed)
            whileServed();
        ++serves;
        if (deadline != WaitClock::time_point::max())
            return false;
        std::unique_lock lock(mutex);
        woken.wait(lock, [&done] { return done.load(); });
        return true;
    }
    void wake() noexcept override
    {
        const std::lock_guard lock(mutex);
        woken.notify_all();
    }
    void showBusy(bool busy) noexcept override { busyShown.push_back(busy); }

    std::atomic<int> serves = 0;
    bool waitingWhenServed = false;
    std::vector<bool> busyShown;
    std::function<void()> whileServed;
    std::mutex mutex;
    std::condition_variable woken;
};

class WaitingTest : public testing::Test {
protected:
    void SetUp() override { setPump(&pump_); }
    void TearDown() override { setPump(nullptr); }

    // A call that lasts until the pump has served once more.
    std::function<void()> untilServed()
    {
        return [this, from = pump_.serves.load()] {
            while (pump_.serves.load() == from)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        };
    }

    RecordingPump pump_;
};

TEST_F(WaitingTest, ACallRunsOnTheWorkerWhileThePumpServesAndGivesBackWhatItGaveOrThrew)
{
    const auto here = std::this_thread::get_id();
    std::thread::id ranOn;
    EXPECT_EQ(whileServing([&, wait = untilServed()] {
                  wait();
                  ranOn = std::this_thread::get_id();
                  // Nested, it runs right where it is.
                  return whileServing([] { return 6; }) + 1;
              }),
              7);
    EXPECT_NE(ranOn, here);
    EXPECT_TRUE(pump_.waitingWhenServed);
    EXPECT_FALSE(isWaiting());
    EXPECT_THROW(runWhileServing([wait = untilServed()] {
                     wait();
                     throw std::runtime_error("gone");
                 }),
                 std::runtime_error);
    // A wait that outlasts the delay shows the busy pointer, and it goes with the wait.
    EXPECT_EQ(pump_.busyShown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WaitingTest, BusySoonKeepsThePointerOverAllItsWaitsUntilItEnds)
{
    {
        const BusySoon load;
        runWhileServing(untilServed());
        runWhileServing(untilServed());
        EXPECT_EQ(pump_.busyShown, std::vector<bool>{true});
    }
    EXPECT_EQ(pump_.busyShown, (std::vector<bool>{true, false}));
}

TEST_F(WaitingTest, OffTheUserInterfaceThreadACallRunsWhereItIs)
{
    std::thread([] {
        const auto here = std::this_thread::get_id();
        std::thread::id ranOn;
        runWhileServing([&] { ranOn = std::this_thread::get_id(); });
        EXPECT_EQ(ranOn, here);
    }).join();
    EXPECT_EQ(pump_.serves.load(), 0);
}

// A control, and where its events go.
class Control final : public EventSource {
public:
    Control() : EventSource(3) {}
    void press() const { raise(ControlEvent::Pressed); }
};

class CountingSink final : public EventSink {
public:
    void raise(std::size_t, ControlEvent) override { ++raised; }
    void guard(std::size_t, const std::function<void()>& action) override { action(); }
    int raised = 0;
};

TEST_F(WaitingTest, ControlsRaiseNothingWhileAHandlerWaits)
{
    CountingSink sink;
    Control control;
    control.connectSink(sink);
    pump_.whileServed = [&control] { control.press(); }; // an accessibility client's click
    runWhileServing(untilServed());
    EXPECT_EQ(sink.raised, 0);
    control.press();
    EXPECT_EQ(sink.raised, 1);
}

// Questions for askEach that answer when the test lets them; each counts how often it was asked.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int asked = 0;
};

TEST(AskEach, AnswersInOrderAndAQuestionThatHangsIsNeitherWaitedForNorAskedAgain)
{
    const auto gate = std::make_shared<Gate>();
    const auto ask = [gate](const std::u16string& question) -> std::optional<std::u16string> {
        if (question == u"hangs") {
            std::unique_lock lock(gate->mutex);
            ++gate->asked;
            gate->opened.wait(lock, [&gate] { return gate->open; });
        }
        if (question == u"fails")
            return std::nullopt;
        if (question == u"throws")
            throw std::runtime_error("no such drive");
        return question + u"!";
    };
    const std::vector<std::u16string> questions{u"a", u"hangs", u"fails", u"b", u"throws"};
    // Long enough for any thread to start; the question that hangs makes the call take it all.
    auto answers = askEach(questions, ask, std::chrono::seconds(2));
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_TRUE(answers[0].answered);
    EXPECT_EQ(answers[0].text, u"a!");
    EXPECT_FALSE(answers[1].answered);
    EXPECT_TRUE(answers[2].answered);
    EXPECT_FALSE(answers[2].text.has_value());
    EXPECT_EQ(answers[3].text, u"b!");
    EXPECT_TRUE(answers[4].answered); // what a question throws is no answer
    EXPECT_FALSE(answers[4].text.has_value());

    answers = askEach(questions, ask, std::chrono::hours(1)); // would wait an hour for it
    EXPECT_FALSE(answers[1].answered);
    EXPECT_EQ(answers[3].text, u"b!");
    {
        const std::lock_guard lock(gate->mutex);
        EXPECT_EQ(gate->asked, 1);
        gate->open = true;
    }
    gate->opened.notify_all();
    // Once it has answered, it is asked again.
    std::vector<Answer> again;
    for (int attempt = 0; attempt < 500 && (again.empty() || !again[0].answered); ++attempt) {
        if (attempt > 0) // the first asking has not seen the gate open yet
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        again = askEach({u"hangs"}, ask, std::chrono::seconds(5));
    }
    ASSERT_TRUE(again[0].answered);
    EXPECT_EQ(again[0].text, u"hangs!");
}

} // namespace
} // namespace zembrel::platform
