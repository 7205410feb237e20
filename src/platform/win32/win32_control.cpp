#include "platform/win32/win32_control.h"

#include "platform/messages.h"
#include "platform/win32/control_ids.h"
#include "platform/win32/win_error.h"

namespace zembrel::platform::win32 {

HWND createChildControl(const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND parent,
                        std::size_t control, const PixelRect& rect)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    const HWND handle = CreateWindowExW(
        exStyle, windowClass, L"", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top,
        rect.width, rect.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(control))), instance, nullptr);
    if (handle == nullptr)
        throwSystemFailure(GetLastError(), message::kCannotCreateWindow);
    return handle;
}

void Win32Control::setFont(HFONT font)
{
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

} // namespace zembrel::platform::win32
