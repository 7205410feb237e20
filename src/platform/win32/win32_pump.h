#pragma once

#include <windows.h>

#include "platform/waiting.h"

namespace zembrel::platform::win32 {

// Keeps the window alive while the user interface thread waits on the file system: painting,
// timers, posted and sent messages (another program asking the window something) go on; the
// user's keys and clicks in the client area are dropped, and a click on the frame (the close
// box, moving the window) is served. A close request then ends the program (Win32Window).
class Win32Pump final : public Pump {
public:
    Win32Pump();
    ~Win32Pump();
    Win32Pump(const Win32Pump&) = delete;
    Win32Pump& operator=(const Win32Pump&) = delete;

    bool serve(const std::atomic<bool>& done, WaitClock::time_point deadline) override;
    void wake() noexcept override;
    void showBusy(bool busy) noexcept override;

private:
    HANDLE woken_;
};

// Whether a message is the user's input to the client area, which a wait drops.
bool isClientInput(UINT message);

} // namespace zembrel::platform::win32
