#pragma once

#include <windows.h>

namespace zembrel::platform::win32 {

// Opens the clipboard for owner. Another program may hold it open for a moment (a clipboard
// viewer reading what was just copied): this waits that long, not long enough for the window to
// seem to hang. False if it stays held; GetLastError then says why, if the system says.
bool openClipboardPatiently(HWND owner);

// Closes the clipboard that openClipboardPatiently opened, when it goes.
class ClipboardClose {
public:
    ClipboardClose() = default;
    ~ClipboardClose() { CloseClipboard(); }
    ClipboardClose(const ClipboardClose&) = delete;
    ClipboardClose& operator=(const ClipboardClose&) = delete;
};

} // namespace zembrel::platform::win32
