/*
 * Joins the Win32 window, system services and message loop behind Platform. createWindow comes
 * before run, so that the loop has a window to give dialog keys and focus changes to.
 */
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32_pump.h"
#include "platform/win32/win32_system.h"

namespace zembrel::platform::win32 {

class Win32Window;

class Win32Platform final : public Platform {
public:
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;

    System& system() override { return system_; }
    std::unique_ptr<Window> createWindow(const WindowLayout& layout) override;
    int run() override;

private:
    HINSTANCE instance_;
    Win32System system_;
    Win32Pump pump_;
    // Not reset when the window goes, so the window must outlive run.
    Win32Window* window_ = nullptr; // owned by the caller of createWindow
};

} // namespace zembrel::platform::win32
