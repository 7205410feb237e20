#pragma once

#include <windows.h>

#include <cstddef>

// How the main window and its controls can be found from outside the program, by a test
// driver or an accessibility tool: never by caption.
namespace zembrel::platform::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"ZembrelMainWindow";

// A control's child-window ID is its layout position plus this base.
inline constexpr int kFirstControlId = 1000;

constexpr int controlId(std::size_t layoutIndex)
{
    return kFirstControlId + static_cast<int>(layoutIndex);
}

} // namespace zembrel::platform::win32
