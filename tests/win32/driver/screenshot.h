#pragma once

#include <string>

namespace zembrel::win32_driver {

// Saves the whole screen as a 24-bit BMP, to look at after a failed test.
void saveScreenshot(const std::wstring& path);

} // namespace zembrel::win32_driver
