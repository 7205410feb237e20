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

// Edit controls and the clipboard break lines with CR LF, the rest of the program with LF.
inline std::wstring toWideCrLf(std::u16string_view text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 8 + 1);
    for (const char16_t unit : text) {
        if (unit == u'\n')
            out += L'\r';
        out += static_cast<wchar_t>(unit);
    }
    return out;
}

inline std::u16string toU16Lf(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        out += static_cast<char16_t>(text[i]);
    }
    return out;
}

} // namespace zembrel::platform::win32
