#pragma once

#include <string>
#include <string_view>

// Messages of the driver: UTF-8 bytes written as they are, since the console around `wine`
// would otherwise turn them into the ANSI code page.
namespace zembrel::win32_driver {

// A failed expectation or a step that could not be done; main() prints it and exits with 1.
struct Failure {
    std::wstring message;
};

[[noreturn]] void fail(std::wstring message);

// One line on standard output.
void say(std::wstring_view line);
// One line on standard error.
void warn(std::wstring_view line);

std::string toUtf8(std::wstring_view text);

// VALUE as 0x... for handles and message numbers.
std::wstring hex(unsigned long long value);

// TEXT in double quotes with line breaks and other controls spelt out, for messages.
std::wstring quoted(std::wstring_view text);
// The same for strings, which would otherwise find std::quoted through their own namespace.
inline std::wstring quoted(const std::wstring& text) { return quoted(std::wstring_view(text)); }
inline std::wstring quoted(std::wstring& text) { return quoted(std::wstring_view(text)); }

// "want X, got Y" with the first unit that differs and its code points.
std::wstring mismatch(std::wstring_view want, std::wstring_view got);

} // namespace zembrel::win32_driver
