#include "platform/waiting.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace zembrel::platform {

namespace {

// One call handed to the worker and what came of it.
struct Job {
    const std::function<void()>* call = nullptr;
    std::exception_ptr failure;
    std::atomic<bool> done = false;
};

// The thread that runs the calls that may wait, one at a time, for the whole run. It is never
// joined: the program may end while it is held in the kernel by a file system that does not
// answer, and nothing of it is destroyed, so it can be left so.
class Worker {
public:
    // The pump the user interface thread serves with, woken when a call is done.
    std::atomic<Pump*> pump_ = nullptr;

    void run(Job& job)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!started_) {
                std::thread([this] { loop(); }).detach();
                started_ = true;
            }
            job_ = &job;
        }
        ready_.notify_one();
    }

private:
    [[noreturn]] void loop()
    {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return job_ != nullptr; });
                job = std::exchange(job_, nullptr);
            }
            try {
                (*job->call)();
            } catch (...) {
                job->failure = std::current_exception();
            }
            Pump* pump = pump_.load();
            {
                // Under the lock: the waiter may end the job as soon as it sees it done.
                const std::lock_guard lock(mutex_);
                job->done.store(true);
            }
            finished_.notify_all();
            if (pump != nullptr)
                pump->wake();
        }
    }

public:
    // Whether job is done within patience, waiting here without serving.
    bool doneWithin(const Job& job, WaitClock::duration patience)
    {
        std::unique_lock lock(mutex_);
        return finished_.wait_for(lock, patience, [&job] { return job.done.load(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable finished_;
    Job* job_ = nullptr;
    bool started_ = false;
};

Worker& worker()
{
    static auto* const instance = new Worker; // outlives the program's own end: see Worker
    return *instance;
}

struct UiThread {
    std::thread::id id;
    bool waiting = false;
    int busyScopes = 0;
    WaitClock::time_point busySince;
    bool busyShown = false;
};

UiThread& ui()
{
    static UiThread state;
    return state;
}

bool onUiThread()
{
    return worker().pump_.load() != nullptr && std::this_thread::get_id() == ui().id;
}

void showBusy(UiThread& state, Pump& pump)
{
    if (!state.busyShown) {
        pump.showBusy(true);
        state.busyShown = true;
    }
}

} // namespace

void setPump(Pump* pump) noexcept
{
    ui().id = std::this_thread::get_id();
    worker().pump_.store(pump);
}

bool isWaiting() noexcept
{
    return ui().waiting;
}

void runWhileServing(const std::function<void()>& call)
{
    auto& state = ui();
    if (!onUiThread() || state.waiting) {
        call();
        return;
    }
    Pump& pump = *worker().pump_.load();
    Job job;
    job.call = &call;
    state.waiting = true;
    const auto since = state.busyScopes > 0 ? state.busySince : WaitClock::now();
    try {
        worker().run(job);
    } catch (const std::system_error&) {
        // No thread to wait on: the call is made here, as it was before there was one.
        state.waiting = false;
        call();
        return;
    }
    // Most calls (an open, a small file's read) are done in far less than a frame: waiting for
    // them here keeps the pump from painting a state the handler is about to change, before the
    // rest of the handler's work can start.
    if (!worker().doneWithin(job, kServeAfter) && !pump.serve(job.done, since + kBusyDelay)) {
        showBusy(state, pump);
        pump.serve(job.done, WaitClock::time_point::max());
    }
    state.waiting = false;
    if (state.busyShown && state.busyScopes == 0) {
        pump.showBusy(false);
        state.busyShown = false;
    } else if (state.busyScopes > 0 && WaitClock::now() >= since + kBusyDelay) {
        // Work that goes on here after the wait: it has been long enough already.
        showBusy(state, pump);
    }
    if (job.failure)
        std::rethrow_exception(job.failure);
}

BusySoon::BusySoon() noexcept
{
    auto& state = ui();
    if (state.busyScopes++ == 0)
        state.busySince = WaitClock::now();
}

BusySoon::~BusySoon()
{
    auto& state = ui();
    if (--state.busyScopes == 0 && state.busyShown) {
        if (Pump* pump = worker().pump_.load())
            pump->showBusy(false);
        state.busyShown = false;
    }
}

namespace {

// A question being asked on a thread of its own; shared with that thread, which may outlive
// the call that started it.
struct Asking {
    bool answered = false;
    std::optional<std::u16string> text;
};

struct Questions {
    std::mutex mutex;
    std::condition_variable answered;
    std::map<std::u16string, std::shared_ptr<Asking>> pending;
};

Questions& questions()
{
    static auto* const instance = new Questions; // the threads that ask may outlive the program
    return *instance;
}

} // namespace

std::vector<Answer> askEach(const std::vector<std::u16string>& asked,
                            const std::function<std::optional<std::u16string>(const std::u16string&)>& ask,
                            WaitClock::duration patience)
{
    auto& shared = questions();
    const auto deadline = WaitClock::now() + patience;
    std::vector<std::shared_ptr<Asking>> askings;
    std::unique_lock lock(shared.mutex);
    for (const auto& question : asked) {
        auto& slot = shared.pending[question];
        if (slot && !slot->answered) {
            // Still waiting from before: neither asked again nor waited for.
            askings.push_back(std::make_shared<Asking>());
            continue;
        }
        slot = std::make_shared<Asking>();
        askings.push_back(slot);
        try {
            std::thread([asking = slot, ask, question] {
                std::optional<std::u16string> text;
                try {
                    text = ask(question);
                } catch (...) {
                    // No answer, as from a question that failed.
                }
                auto& all = questions();
                {
                    const std::lock_guard answering(all.mutex);
                    asking->text = std::move(text);
                    asking->answered = true;
                }
                all.answered.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            // No thread for it: it goes unanswered, and is asked again next time.
            shared.pending.erase(question);
        }
    }
    const auto allAnswered = [&] {
        for (std::size_t i = 0; i < askings.size(); ++i) {
            const auto found = shared.pending.find(asked[i]);
            if (!askings[i]->answered && found != shared.pending.end() && found->second == askings[i])
                return false;
        }
        return true;
    };
    shared.answered.wait_until(lock, deadline, allAnswered);
    std::vector<Answer> answers;
    answers.reserve(askings.size());
    for (std::size_t i = 0; i < askings.size(); ++i) {
        answers.push_back({askings[i]->answered, askings[i]->text});
        if (const auto found = shared.pending.find(asked[i]);
            found != shared.pending.end() && found->second->answered)
            shared.pending.erase(found);
    }
    return answers;
}

} // namespace zembrel::platform
