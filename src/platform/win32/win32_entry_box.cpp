#include "platform/win32/win32_entry_box.h"

#include <commctrl.h>

#include <string>

#include "platform/entry_box_limit.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

// A multi-line edit asks the dialog manager for every key, Tab included; without Tab it moves
// the focus on as in any dialog box, and Ctrl+Tab still types a tab.
LRESULT CALLBACK editKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &editKeys, id);
    // Ctrl+A selects all, as in every other text box; the edit control itself only beeps.
    if (message == WM_CHAR && wParam == 0x01) {
        SendMessageW(window, EM_SETSEL, 0, -1);
        return 0;
    }
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_GETDLGCODE && lParam != 0) {
        const auto& key = *reinterpret_cast<const MSG*>(lParam);
        if (key.message == WM_KEYDOWN && key.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0)
            result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
    return result;
}

} // namespace

Win32EntryBox::Win32EntryBox(std::size_t control, HWND parent, const PixelRect& rect)
    : Win32Control(control, createChildControl({.windowClass = WC_EDITW,
                                                .style = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL,
                                                .exStyle = WS_EX_CLIENTEDGE,
                                                .parent = parent,
                                                .control = control,
                                                .rect = rect}))
{
    SendMessageW(handle(), EM_SETLIMITTEXT, kEntryBoxMaxUnits, 0);
    SetWindowSubclass(handle(), &editKeys, 0, 0);
}

std::u16string Win32EntryBox::text() const
{
    const int length = GetWindowTextLengthW(handle());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(handle(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return toU16Lf(text);
}

void Win32EntryBox::setText(std::u16string_view text)
{
    requireFitsEntryBox(text, ERROR_INSUFFICIENT_BUFFER);
    SetWindowTextW(handle(), toWideCrLf(text).c_str());
}

} // namespace zembrel::platform::win32
