#pragma once

#include <QPointer>
#include <QThread>

#include "platform/waiting.h"

#include <QWidget>

namespace zembrel::platform::qt {

// Keeps the window alive while the user interface thread waits on the file system: Qt's events
// go on (painting, the window manager's pings, timers, the clipboard's requests), the user's
// input to any window of the program is dropped, and a request to close the window ends the
// program at once (see endProgram).
class QtPump final : public Pump {
public:
    QtPump();

    // The window whose close request ends the program while a wait goes on.
    void setWindow(QWidget* window) { window_ = window; }

    bool serve(const std::atomic<bool>& done, WaitClock::time_point deadline) override;
    void wake() noexcept override;
    void showBusy(bool busy) noexcept override;

private:
    QThread* thread_;
    QPointer<QWidget> window_;
};

} // namespace zembrel::platform::qt
