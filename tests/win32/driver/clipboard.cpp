/*
 * Reads, empties, fills or holds the system clipboard for the test steps. Only one window can have
 * it open at a time, so each use starts with openClipboard(), which retries for up to 5 s, and is
 * paired with CloseClipboard(). ClipboardHold puts off that closing until release() or its
 * destructor, which keeps other programs out meanwhile.
 */
#include "clipboard.h"

#include <cstring>

#include "app_window.h"
#include "text.h"

namespace zembrel::win32_driver {

namespace {

// The program may have it open for a moment while it copies.
void openClipboard(HWND owner)
{
    if (!pollUntil([&] { return OpenClipboard(owner) != FALSE; }, 5s))
        fail(L"could not open the clipboard within 5 s (error " + std::to_wstring(GetLastError()) + L")");
}

} // namespace

std::optional<std::wstring> clipboardText()
{
    openClipboard(nullptr);
    std::optional<std::wstring> text;
    // The handle stays the clipboard's: it is only locked and copied from, never freed, and the
    // copy is made before closing.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
            // The handle's size may be rounded up: the text ends at its first NUL.
            const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < room && units[length] != L'\0')
                ++length;
            text.emplace(units, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void emptyClipboard()
{
    openClipboard(nullptr);
    const bool emptied = EmptyClipboard() != FALSE;
    // Saved at once, because CloseClipboard() may change the last error. The failure is reported
    // only after closing.
    const DWORD error = GetLastError();
    CloseClipboard();
    if (!emptied)
        fail(L"could not empty the clipboard (error " + std::to_wstring(error) + L")");
}

void setClipboardText(const std::wstring& text)
{
    // Room for the closing NUL too: "abc" takes 4 units, 8 bytes on Windows.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        fail(L"no memory for the clipboard's text");
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    openClipboard(nullptr);
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // After a success the system owns the memory; only after a failure is it still ours to free.
    if (!set) {
        GlobalFree(memory);
        fail(L"could not set the clipboard's text");
    }
}

ClipboardHold::ClipboardHold()
{
    // A message-only window: the clipboard is opened on behalf of a window of this thread.
    owner_ = CreateWindowExW(0, L"STATIC", L"zembrel driver", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (owner_ == nullptr)
        fail(L"could not make a window to hold the clipboard (error " + std::to_wstring(GetLastError()) + L")");
    openClipboard(owner_);
    open_ = true;
    EmptyClipboard();
}

ClipboardHold::~ClipboardHold()
{
    // Closed before its window goes; after an earlier release() this does nothing.
    release();
    DestroyWindow(owner_);
}

void ClipboardHold::release()
{
    if (open_)
        CloseClipboard();
    open_ = false;
}

} // namespace zembrel::win32_driver
