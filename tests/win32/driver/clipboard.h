#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zembrel::win32_driver {

// The clipboard's CF_UNICODETEXT, or nothing when it holds none. Fails when the clipboard
// cannot be opened for a few seconds.
std::optional<std::wstring> clipboardText();

// Leaves the clipboard empty, so that what is found there later was put there since.
void emptyClipboard();

// Makes text the clipboard's CF_UNICODETEXT, as another program's copy does.
void setClipboardText(const std::wstring& text);

// Keeps the clipboard open (and empty), as a program in the middle of using it does, until destroyed.
class ClipboardHold {
public:
    ClipboardHold();
    ~ClipboardHold();
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;

    void release();

private:
    HWND owner_ = nullptr;
    bool open_ = false;
};

} // namespace zembrel::win32_driver
