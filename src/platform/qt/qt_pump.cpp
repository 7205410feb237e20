#include "platform/qt/qt_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/qt/program_end.h"
#include "platform/qt/qt_input_kind.h"

namespace zembrel::platform::qt {

namespace {

// For as long as it lives: the user's input goes nowhere, and a close request for window is
// noted instead of closing it. Qt's own ExcludeUserInputEvents would hold the close request
// back with the input (it counts WM_DELETE_WINDOW as input).
class InputHeldOff final : public QObject {
public:
    explicit InputHeldOff(QWidget* window) : window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHeldOff() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHeldOff(const InputHeldOff&) = delete;
    InputHeldOff& operator=(const InputHeldOff&) = delete;

    bool closeRequested() const { return closeRequested_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched == window_) {
            closeRequested_ = true;
            event->ignore();
            return true;
        }
        return watched->isWidgetType() && inputKind(event->type()) != InputKind::None;
    }

private:
    QWidget* window_;
    bool closeRequested_ = false;
};

} // namespace

QtPump::QtPump() : thread_(QThread::currentThread()) {}

bool QtPump::serve(const std::atomic<bool>& done, WaitClock::time_point deadline)
{
    const InputHeldOff heldOff(window_);
    QTimer alarm; // wakes the loop at the deadline
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    if (deadline != WaitClock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - WaitClock::now());
        alarm.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1 << 30)));
    }
    while (!done.load()) {
        if (WaitClock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (heldOff.closeRequested())
            endProgram(0);
    }
    return true;
}

void QtPump::wake() noexcept
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread_))
        dispatcher->wakeUp();
}

void QtPump::showBusy(bool busy) noexcept
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace zembrel::platform::qt
