#pragma once

#include <windows.h>

#include <cstddef>

#include "platform/event_source.h"

namespace zembrel::platform::win32 {

// A place in the client area, in pixels.
struct PixelRect {
    int left;
    int top;
    int width;
    int height;
};

// A child control to create: visible, a tab stop, and with the ID its layout position gives.
struct ChildControl {
    const wchar_t* windowClass = nullptr;
    DWORD style = 0; // besides WS_CHILD, WS_VISIBLE and WS_TABSTOP
    DWORD exStyle = 0;
    HWND parent = nullptr;
    std::size_t control = 0; // the layout position
    PixelRect rect{};
};

// Throws Failure when the system cannot make it.
HWND createChildControl(const ChildControl& child);

// One child control of the main window: the main window hands it the notifications that its
// own window procedure receives for it.
class Win32Control : public EventSource {
public:
    Win32Control(std::size_t control, HWND handle) : EventSource(control), handle_(handle) {}
    Win32Control(const Win32Control&) = delete;
    Win32Control& operator=(const Win32Control&) = delete;
    virtual ~Win32Control() = default;

    HWND handle() const { return handle_; }

    virtual void setFont(HFONT font);
    // WM_COMMAND with a notification code from this control.
    virtual void onCommand(WORD) {}
    // WM_NOTIFY from this control; the window procedure's result.
    virtual LRESULT onNotify(NMHDR&) { return 0; }
    virtual void onDrawItem(const DRAWITEMSTRUCT&) {}
    // Enter pressed while this control has the focus.
    virtual void onEnter() {}
    // A key for a list box that asks for them (WM_VKEYTOITEM); -1 leaves it to the list box,
    // -2 says it is done.
    virtual LRESULT onKeyToItem(WORD) { return -1; }

private:
    HWND handle_;
};

} // namespace zembrel::platform::win32
