#include "platform/win32/win32_code_page_decoder.h"

#include <windows.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "text/table_decoder.h"

namespace zembrel::platform::win32 {

namespace {

// A UTF-8 system says nothing of the code page of list files that are not Unicode; the Linux
// build takes them to be CP932 then too.
constexpr unsigned kFallbackCodePage = 932;

// Even with MB_ERR_INVALID_CHARS, MultiByteToWideChar gives some bytes that have no character a
// best-fit stand-in instead of failing: a C1 control (the holes of 1252, 80 in 932) or a private
// use character (A0 and FD..FF in Wine's 932, the holes of 874). iconv calls these bytes invalid.
// Only single bytes: a pair in the private use area is a user-defined character.
bool isStandIn(char16_t unit)
{
    return (unit >= 0x80 && unit <= 0x9F) || (unit >= 0xE000 && unit <= 0xF8FF);
}

text::Probed probe(unsigned codePage, std::span<const unsigned char> bytes)
{
    using Outcome = text::Probed::Outcome;
    if (bytes.size() == 1 && IsDBCSLeadByteEx(codePage, bytes[0]))
        return {Outcome::Incomplete};
    std::array<wchar_t, 4> units{};
    const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS,
        reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), units.data(),
        static_cast<int>(units.size()));
    if (count == 0)
        return {GetLastError() == ERROR_NO_UNICODE_TRANSLATION ? Outcome::Invalid : Outcome::Unusable};
    if (count != 1)
        return {Outcome::Unusable};
    const auto unit = static_cast<char16_t>(units[0]);
    if (bytes.size() == 1 && bytes[0] >= 0x80 && isStandIn(unit))
        return {Outcome::Invalid};
    return {Outcome::Character, unit};
}

} // namespace

unsigned legacyCodePage(unsigned ansiCodePage)
{
    return ansiCodePage == CP_UTF8 ? kFallbackCodePage : ansiCodePage;
}

std::unique_ptr<TextDecoder> createCodePageDecoder(unsigned codePage)
{
    // A lead byte of UTF-8 or GB18030 alone fails just as an invalid byte does, so only the code
    // page's own word tells that its sequences are longer than a table of pairs holds.
    CPINFO info{};
    if (!IsValidCodePage(codePage) || !GetCPInfo(codePage, &info) || info.MaxCharSize > 2)
        return nullptr;
    return text::TableDecoder::build(
        [codePage](std::span<const unsigned char> bytes) { return probe(codePage, bytes); });
}

} // namespace zembrel::platform::win32
