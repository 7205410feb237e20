#pragma once

#include <string>
#include <string_view>

namespace zembrel::platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// The shared code speaks UTF-16 as char16_t, the API as wchar_t: the same units, copied as they
// are.
inline std::wstring toWide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

inline std::u16string toU16(std::wstring_view text)
{
    return {text.begin(), text.end()};
}

} // namespace zembrel::platform::win32
