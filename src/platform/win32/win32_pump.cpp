/*
 * Serves window messages while the calling thread waits for done to be set or the deadline to
 * pass. Each round sleeps until a message, a wake or the timeout, then empties the queue. Whoever
 * sets done must do so before calling wake, or the round it wakes finds nothing finished and
 * sleeps again.
 */
#include "platform/win32/win32_pump.h"

#include <algorithm>
#include <chrono>

#include "platform/win32/win32_system.h"

namespace zembrel::platform::win32 {

namespace {

// Touch and pen: WM_TOUCH to WM_POINTERHWHEEL.
constexpr UINT kFirstTouchMessage = 0x0240;
constexpr UINT kLastTouchMessage = 0x024F;

} // namespace

// Clicks on the frame have message numbers of their own outside the mouse range, so they are still
// dispatched.
bool isClientInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_INPUT ||
           (message >= kFirstTouchMessage && message <= kLastTouchMessage);
}

// Resets itself after one wait and keeps a wake that comes before the wait begins.
Win32Pump::Win32Pump() : woken_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32Pump::~Win32Pump()
{
    if (woken_ != nullptr)
        CloseHandle(woken_);
}

bool Win32Pump::serve(const std::atomic<bool>& done, WaitClock::time_point deadline)
{
    bool quit = false;
    WPARAM quitCode = 0;
    while (!done.load()) {
        DWORD timeout = INFINITE;
        if (deadline != WaitClock::time_point::max()) {
            const auto now = WaitClock::now();
            if (now >= deadline)
                break;
            // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on 0. The cap stays
            // below INFINITE; a longer wait just takes another round.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            timeout = static_cast<DWORD>(std::min<decltype(left)>(left, 0x7FFFFFFF));
        }
        // Without an event to wait on, it looks again every few milliseconds.
        if (woken_ != nullptr)
            MsgWaitForMultipleObjectsEx(1, &woken_, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        else
            MsgWaitForMultipleObjectsEx(0, nullptr, std::min<DWORD>(timeout, 5), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message{};
        while (!done.load() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Kept back until the loop is over: posted again here, it would be taken out again
                // at once.
                quit = true;
                quitCode = message.wParam;
            } else if (!isClientInput(message.message)) {
                DispatchMessageW(&message);
            }
        }
    }
    if (quit) // for the event loop, once the handler is done
        PostQuitMessage(static_cast<int>(quitCode));
    return done.load();
}

void Win32Pump::wake() noexcept
{
    if (woken_ != nullptr)
        SetEvent(woken_);
}

void Win32Pump::showBusy(bool busy) noexcept
{
    showBusyPointer(busy);
}

} // namespace zembrel::platform::win32
