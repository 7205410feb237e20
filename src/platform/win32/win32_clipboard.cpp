/*
 * Retries opening the clipboard while another window holds it.
 */
#include "platform/win32/win32_clipboard.h"

namespace zembrel::platform::win32 {

namespace {

constexpr int kClipboardAttempts = 10;
constexpr DWORD kClipboardPauseMs = 30;

} // namespace

bool openClipboardPatiently(HWND owner)
{
    for (int attempt = 0; attempt < kClipboardAttempts; ++attempt) {
        // Pauses fall between attempts: ten tries make nine pauses, about 270 ms.
        if (attempt > 0)
            Sleep(kClipboardPauseMs);
        if (OpenClipboard(owner) != FALSE)
            return true;
    }
    return false;
}

} // namespace zembrel::platform::win32
