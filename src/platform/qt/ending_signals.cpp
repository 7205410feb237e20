#include "platform/qt/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <memory>

namespace zembrel::platform::qt {

namespace {

constexpr std::array endingSignals{SIGTERM, SIGHUP, SIGINT};

// The first signal that asked the program to end, and the self-pipe through which the handler
// tells the event loop: a write is all a handler may safely do. Never closed: a signal may come
// until the process ends. A signal may reach any of Qt's threads, two of them at once: the first
// is taken by a compare-and-swap, which is lock-free and so safe in a handler. Each further one
// changes nothing: a closing terminal's shell sends SIGHUP again, and logind sends SIGHUP right
// after SIGTERM at logout; neither may cut the handover short.
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void onEndingSignal(int number)
{
    const int savedErrno = errno;
    int none = 0;
    firstSignal.compare_exchange_strong(none, number);
    const char byte = 0;
    // Full pipe: the loop has a wake-up pending already.
    [[maybe_unused]] const auto written = write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

// The pipe's end to read, with the handler installed; -1 when no pipe could be made, and then
// the signals keep what they do by default.
int makeWakePipe()
{
    if (wakeRead >= 0)
        return wakeRead;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    wakeRead = fds[0];
    wakeWrite = fds[1];
    for (const int number : endingSignals) {
        struct sigaction old {};
        sigaction(number, nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        // The rest of the program, and Qt, need not expect EINTR from these.
        action.sa_flags = SA_RESTART;
        sigaction(number, &action, nullptr);
    }
    return wakeRead;
}

} // namespace

EndingSignals::EndingSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    const int wake = makeWakePipe();
    if (wake < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(wake, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { takeSignals(); });
    // One that came before the loop ran is served as soon as it runs.
    if (firstSignal != 0)
        QMetaObject::invokeMethod(notifier_.get(), [this] { takeSignals(); }, Qt::QueuedConnection);
}

EndingSignals::~EndingSignals() = default;

void EndingSignals::takeSignals()
{
    char bytes[64];
    while (read(wakeRead, bytes, sizeof bytes) > 0) {
    }
    if (firstSignal != 0)
        onSignal_();
}

int endAsSignalled(int status)
{
    const int number = firstSignal;
    if (number == 0)
        return status;
    signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    // Not reached for these signals, whose default ends the process; the shells' convention.
    return 128 + number;
}

} // namespace zembrel::platform::qt
