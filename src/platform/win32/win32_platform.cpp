#include "platform/win32/win32_platform.h"

#include <cstdlib>

#include "platform/win32/win32_window.h"

namespace zembrel::platform::win32 {

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {}

Win32Platform::~Win32Platform() = default;

std::unique_ptr<Window> Win32Platform::createWindow(const WindowLayout& layout)
{
    auto window = std::make_unique<Win32Window>(instance_, layout);
    window_ = window.get();
    system_.setOwner(window->handle());
    return window;
}

int Win32Platform::run()
{
    MSG message{};
    bool idleOnce = false;
    for (;;) {
        // The first time nothing waits, the window painted: the code page's table, which the
        // first list in that code page would wait for otherwise. One that cannot be made is
        // reported when a list needs it.
        if (!idleOnce && PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) == 0) {
            idleOnce = true;
            try {
                system_.legacyDecoder();
            } catch (...) {
            }
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            break;
        if (got == -1)
            return EXIT_FAILURE;
        // The dialog manager gives the window Tab, the arrow keys and Enter as a dialog has them.
        const HWND main = window_ != nullptr ? window_->handle() : nullptr;
        if (main == nullptr || !IsDialogMessageW(main, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (window_ != nullptr) {
            window_->rethrowEscaped();
            window_->followFocus();
        }
    }
    if (window_ != nullptr)
        window_->rethrowEscaped();
    return static_cast<int>(message.wParam);
}

} // namespace zembrel::platform::win32
