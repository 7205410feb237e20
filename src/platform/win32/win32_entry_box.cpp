#include "platform/win32/win32_entry_box.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

#include "platform/entry_box_limit.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

// A multi-line edit asks the dialog manager for every key, Tab included; without Tab it moves
// the focus on as in any dialog box, and Ctrl+Tab still types a tab.
LRESULT CALLBACK editKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR box)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &editKeys, id);
    // The edit control would paste what fits and drop the rest without a word.
    if (message == WM_PASTE && !reinterpret_cast<const Win32EntryBox*>(box)->admitsPaste())
        return 0;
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
    SetWindowSubclass(handle(), &editKeys, 0, reinterpret_cast<DWORD_PTR>(this));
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
    // As an edit of the user's, which Ctrl+Z takes back; then shown from its start, as a text
    // that was set is.
    SendMessageW(handle(), EM_SETSEL, 0, -1);
    SendMessageW(handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(toWideCrLf(text).c_str()));
    SendMessageW(handle(), EM_SETSEL, 0, 0);
    SendMessageW(handle(), EM_SCROLLCARET, 0, 0);
}

void Win32EntryBox::onCommand(WORD code)
{
    if (code == EN_MAXTEXT)
        reportTooLong(kEntryBoxMaxUnits + 1);
}

bool Win32EntryBox::admitsPaste() const
{
    std::size_t pasted = 0;
    const bool opened = openClipboardPatiently(handle());
    if (opened && IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data)); text != nullptr) {
                pasted = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
                GlobalUnlock(data);
            }
        }
    }
    if (opened)
        CloseClipboard();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<std::size_t>(GetWindowTextLengthW(handle())) - (end - start) + pasted;
    if (length <= kEntryBoxMaxUnits)
        return true;
    reportTooLong(length);
    return false;
}

void Win32EntryBox::reportTooLong(std::size_t length) const
{
    guard([length] { requireFitsEntryBox(length, ERROR_INSUFFICIENT_BUFFER); });
}

} // namespace zembrel::platform::win32
