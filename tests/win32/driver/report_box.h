#pragma once

#include <windows.h>

#include <string>

#include "app_window.h"

// The program's error report: a message box (a "#32770" dialog titled "Zembrel") owned by the
// main window.
namespace zembrel::win32_driver {

// The report on show, or nullptr.
HWND findReport(const App& app);

// The report's message (its non-empty static text).
std::wstring reportText(HWND report);

// Waits for a report and returns it; fails when none comes.
HWND waitForReport(const App& app);

// Presses the report's OK and waits until it is gone.
void closeReport(HWND report);

} // namespace zembrel::win32_driver
