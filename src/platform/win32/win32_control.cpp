/*
 * Creates child windows for the control classes and passes fonts on to them; a failed creation
 * ends in an exception, so callers receive a usable handle.
 */
#include "platform/win32/win32_control.h"

#include "platform/messages.h"
#include "platform/win32/win32_control_ids.h"
#include "platform/win32/win32_error.h"

namespace zembrel::platform::win32 {

HWND createChildControl(const ChildControl& child)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(child.parent, GWLP_HINSTANCE));
    const auto& rect = child.rect;
    // For a child window the menu argument carries its ID: layout position 3 gives 1003.
    const HWND handle = CreateWindowExW(
        child.exStyle, child.windowClass, L"", child.style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left,
        rect.top, rect.width, rect.height, child.parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(child.control))), instance, nullptr);
    // GetLastError is read before any other call can replace it.
    if (handle == nullptr)
        throwSystemFailure(GetLastError(), message::kCannotCreateWindow);
    return handle;
}

void Win32Control::setFont(HFONT font)
{
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

} // namespace zembrel::platform::win32
