/*
 * Carries out the program's requests to Windows: busy pointer, clipboard, text decoder, error
 * boxes and the end of the message loop. The busy state belongs to the whole process, so
 * Win32System and Win32Pump share one count through showBusyPointer. The owner window is used for
 * both the clipboard and the reports, so setOwner should come before either.
 */
#include "platform/win32/win32_system.h"

#include <cstring>
#include <string>

#include "platform/messages.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_code_page_decoder.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_input_file.h"
#include "platform/win32/win32_path.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

int busyCount = 0;
HCURSOR cursorBeforeBusy = nullptr;

} // namespace

// Calls must come in pairs. For true, true, false, false the count goes 1, 2, 1, 0: only the first
// saves the pointer and only the last puts it back. A false too many is ignored.
void showBusyPointer(bool busy) noexcept
{
    // While no message is handled, no WM_SETCURSOR puts the arrow back before the work is over;
    // while a wait serves messages, the window answers WM_SETCURSOR with this pointer.
    if (busy && busyCount++ == 0)
        cursorBeforeBusy = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    else if (!busy && busyCount > 0 && --busyCount == 0)
        SetCursor(cursorBeforeBusy);
}

bool busyPointerShown() noexcept
{
    return busyCount > 0;
}

void reportFailure(HWND owner, const Failure& failure)
{
    MessageBoxW(owner, toWide(message::reportText(failure)).c_str(), toWide(message::kReportTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

Win32System::Win32System() = default;
Win32System::~Win32System() = default;

char16_t Win32System::separator() const
{
    return kSeparator;
}

std::u16string Win32System::currentFolder() const
{
    // Asked with no buffer, the call returns the size with the terminator; the second call returns
    // the length without it: 5, then 4 for "C:\a".
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring current(length, L'\0');
    current.resize(GetCurrentDirectoryW(length, current.data()));
    return toU16(current);
}

std::unique_ptr<InputFile> Win32System::openInputFile(std::u16string_view path)
{
    return openWin32InputFile(path);
}

const TextDecoder& Win32System::legacyDecoder() const
{
    // Made on first use and kept, so the reference returned lasts as long as this object. If the
    // system's code page gives no decoder, the one for CP_UTF8 is tried; if both fail, the error
    // names the first, and the next call tries again.
    if (!legacy_) {
        const unsigned codePage = legacyCodePage(GetACP());
        legacy_ = createCodePageDecoder(codePage);
        if (!legacy_)
            legacy_ = createCodePageDecoder(legacyCodePage(CP_UTF8));
        if (!legacy_)
            throwSystemFailure(ERROR_NOT_SUPPORTED, message::unreadableCodePage(codePage));
    }
    return *legacy_;
}

void Win32System::setClipboardText(std::u16string_view text)
{
    const std::wstring wide = toWideCrLf(text);
    // The clipboard's text ends with a terminator: "a\nb" becomes 4 units with its CR, so 5 units
    // or 10 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        throwSystemFailure(GetLastError(), message::kNoMemoryForClipboard);
    // Not checked: locking fails only for discarded memory, and GMEM_MOVEABLE memory that was
    // just allocated, and not as GMEM_DISCARDABLE, is never discarded.
    void* target = GlobalLock(memory);
    std::memcpy(target, wide.c_str(), bytes);
    GlobalUnlock(memory);

    if (!openClipboardPatiently(owner_)) {
        // Read before GlobalFree, which may change the last error.
        const DWORD error = GetLastError();
        GlobalFree(memory);
        throwSystemFailure(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED,
                           message::kClipboardBusy);
    }
    const ClipboardClose close;
    // Emptying comes first, as it makes the window that opened the clipboard its owner. If it
    // fails, SetClipboardData is not called and the memory is still ours to free.
    if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        const DWORD error = GetLastError();
        GlobalFree(memory); // the clipboard owns it only once SetClipboardData succeeded
        throwSystemFailure(error, message::kCannotWriteClipboard);
    }
}

void Win32System::showBusy(bool busy) noexcept
{
    showBusyPointer(busy);
}

void Win32System::end()
{
    // Only asks the message loop to end: this returns, and the handler that called it runs to its
    // end first.
    PostQuitMessage(0);
}

void Win32System::report(const Failure& failure)
{
    reportFailure(owner_, failure);
}

void Win32System::reportOutOfMemory(std::u16string_view subject)
{
    // The code is given outright instead of read from GetLastError, since a failed C++ allocation
    // need not set it.
    reportFailure(owner_,
                  outOfMemoryFailure(ERROR_NOT_ENOUGH_MEMORY, systemErrorText(ERROR_NOT_ENOUGH_MEMORY), subject));
}

} // namespace zembrel::platform::win32
