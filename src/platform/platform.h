#pragma once

#include <memory>

#include "platform/system.h"
#include "platform/window.h"

namespace zembrel::platform {

// One backend: the system services, the main window, and the event loop.
class Platform {
public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    virtual System& system() = 0;
    // Builds the window from layout, every list and the entry box empty; the start-up opens the
    // browsing controls on a folder before anything reads them. Nothing is shown yet.
    virtual std::unique_ptr<Window> createWindow(const WindowLayout& layout) = 0;
    // Runs the event loop until System::end or until the window is closed; the exit status.
    virtual int run() = 0;
};

} // namespace zembrel::platform
