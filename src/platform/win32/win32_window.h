#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <vector>

#include "platform/win32/win32_accessibility.h"
#include "platform/win32/win32_control.h"
#include "platform/window_base.h"

namespace zembrel::platform::win32 {

// The main window: a top-level window whose controls keep the layout's places for good, and
// that routes each control's notifications to the control.
class Win32Window final : public WindowBase {
public:
    Win32Window(HINSTANCE instance, const WindowLayout& layout);
    ~Win32Window() override;

    void show(EventSink& sink) override;

    // Moves the focus ring to the control that has the focus now, if that changed.
    void followFocus();

    // Null once the window is destroyed.
    HWND handle() const { return handle_; }
    // An exception cannot cross the system's code between DispatchMessage and the window
    // procedure: the procedure keeps it, and the event loop throws it again from here.
    void rethrowEscaped();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Win32Control* controlById(WPARAM id) const;
    Win32Control* controlByHandle(HWND window) const;
    void createControls(const WindowLayout& layout, int dpi);
    RECT ringAround(HWND control) const;
    void paintRing(HDC dc) const;
    // Ends the program now, from within a wait on the file system.
    [[noreturn]] void endAtOnce();

    HWND handle_ = nullptr;
    HFONT font_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND lastFocus_ = nullptr;
    // A close request came while a report was open.
    bool closeWhenEnabled_ = false;
    HWND ringed_ = nullptr; // the control the focus ring surrounds
    int dpi_ = 96;
    // Off while the window is torn down: the handlers it would reach are gone by then.
    bool routing_ = true;
    std::exception_ptr escaped_;
    AccessibleAnnotations accessibility_;
    std::vector<std::unique_ptr<Win32Control>> controls_;
};

} // namespace zembrel::platform::win32
