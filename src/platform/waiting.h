#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A call into the file system may wait for as long as the file system likes (a stale network
// mount, a FUSE file system that hangs). Such calls run on a worker thread while the user
// interface thread keeps the window alive: it paints, answers the window system, shows the busy
// pointer and ends the program on a close request, and does nothing of the user's input, so a
// handler still finishes before the next one runs.
namespace zembrel::platform {

using WaitClock = std::chrono::steady_clock;

// The backend's part: how its user interface thread waits.
class Pump {
public:
    Pump() = default;
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;

    // Serves painting, the window system's questions and a close request (which ends the
    // program there and then, after the copied text is handed over), and leaves the user's input
    // waiting, until done is true or until the deadline; whether done is. Called on the user
    // interface thread only.
    virtual bool serve(const std::atomic<bool>& done, WaitClock::time_point deadline) = 0;
    // Makes serve look at done again; from any thread.
    virtual void wake() noexcept = 0;
    // Shows the pointer over the window as busy, or as it was again.
    virtual void showBusy(bool busy) noexcept = 0;

protected:
    ~Pump() = default;
};

// Makes the calling thread the user interface thread that pump serves; nullptr to stop.
void setPump(Pump* pump) noexcept;

// Whether the user interface thread is waiting for a call on the worker thread now. The
// controls raise no event then: whatever asks for one (an accessibility client, a message sent
// by another program) asks while a handler runs.
bool isWaiting() noexcept;

// Runs call to its end and rethrows what it threw. On the user interface thread, with a pump
// set, call runs on the worker thread while the pump serves (once it has run for kServeAfter);
// the busy pointer shows from a short while after the outermost BusySoon began (or this wait,
// without one). Elsewhere, and nested in another wait, it runs right here.
void runWhileServing(const std::function<void()>& call);

// The same, giving what call gives.
template <typename Call>
auto whileServing(Call&& call) -> std::invoke_result_t<Call&>
{
    using Result = std::invoke_result_t<Call&>;
    if constexpr (std::is_void_v<Result>) {
        runWhileServing([&call] { call(); });
    } else {
        std::optional<Result> result;
        runWhileServing([&call, &result] { result.emplace(call()); });
        return std::move(*result);
    }
}

// For as long as it lives, the busy pointer's delay counts from its start, over all the waits
// inside it, and the pointer, once shown, stays until it ends.
class BusySoon {
public:
    BusySoon() noexcept;
    ~BusySoon();
    BusySoon(const BusySoon&) = delete;
    BusySoon& operator=(const BusySoon&) = delete;
};

// How long work goes on before the pointer says it is busy.
inline constexpr auto kBusyDelay = std::chrono::milliseconds(200);

// How long the user interface thread waits for a call before it serves the window: short
// enough that nobody sees the window wait.
inline constexpr auto kServeAfter = std::chrono::milliseconds(2);

// What askEach got for one question.
struct Answer {
    bool answered = false;              // by the deadline
    std::optional<std::u16string> text; // what the question gave, where it answered
};

// Asks each of questions (ask(question) gives its answer, or nothing where there is none) on a
// thread of its own and returns the answers in order, once all have answered or patience has run
// out. A question still waiting from an earlier call (a mount that does not answer) is not asked
// again until it has answered, so such a question costs one thread however often it is asked.
// ask is copied: it must hold nothing of the caller's that it refers to.
std::vector<Answer> askEach(const std::vector<std::u16string>& questions,
                            const std::function<std::optional<std::u16string>(const std::u16string&)>& ask,
                            WaitClock::duration patience);

} // namespace zembrel::platform
