/*
 * Wraps a system push button, turning its click notification into a Pressed event; other
 * notification codes are ignored.
 */
#include "platform/win32/win32_button.h"

#include <commctrl.h>

#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

Win32Button::Win32Button(std::size_t control, std::u16string_view caption, HWND parent, const PixelRect& rect)
    : Win32Control(control, createChildControl({.windowClass = WC_BUTTONW,
                                                .style = BS_PUSHBUTTON,
                                                .parent = parent,
                                                .control = control,
                                                .rect = rect}))
{
    // Captions hold no '&', which the button would take for the mark of an access key.
    SetWindowTextW(handle(), toWide(caption).c_str());
}

void Win32Button::onCommand(WORD code)
{
    if (code == BN_CLICKED)
        raise(ControlEvent::Pressed);
}

void Win32Button::onEnter()
{
    // The button answers BM_CLICK by notifying its parent with BN_CLICKED, so Enter arrives in
    // onCommand like a mouse click and the event is raised in one place.
    SendMessageW(handle(), BM_CLICK, 0, 0);
}

} // namespace zembrel::platform::win32
