#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// SIGTERM, SIGHUP and SIGINT: how a session manager, a closed terminal or Ctrl+C ask the program
// to end. They end it as its close box does, so that the copied text is handed over first, and
// then with the signal's own status, as if the program had not caught it.
namespace zembrel::platform::qt {

class EndingSignals {
public:
    // From now on those signals are caught (one the program was started with ignored stays
    // ignored, as nohup and a shell's background jobs ask): the first calls onSignal from the
    // event loop, never from the handler; more of them change nothing. Needs the
    // QCoreApplication.
    explicit EndingSignals(std::function<void()> onSignal);
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
    // onSignal is called no more; a signal still ends the program through endAsSignalled.
    ~EndingSignals();

private:
    void takeSignals();

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_; // none where no pipe could be made
};

// Returns status when none of those signals came; otherwise ends the process by the first that
// came, with its usual disposition, and does not return. Call it last, once the handover is done
// and the QApplication is gone.
int endAsSignalled(int status);

} // namespace zembrel::platform::qt
