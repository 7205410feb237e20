/*
 * Turns wide strings into the driver's UTF-8 output and into readable pieces of failure messages.
 * say() and warn() share one writer and differ only in the stream, while fail() prints nothing and
 * throws the message for a caller to catch.
 */
#include "text.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <utility>

namespace zembrel::win32_driver {

namespace {

// Flushes after each line, so output is not held back in a buffer if the process ends abruptly.
void writeLine(std::FILE* stream, std::wstring_view line)
{
    std::string bytes = toUtf8(line);
    bytes += '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

// Formats a single UTF-16 unit, at least four digits wide: 'A' gives U+0041. A character beyond
// U+FFFF is a surrogate pair, and only one half is shown.
std::wstring codePoint(wchar_t unit)
{
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"U+%04X", static_cast<unsigned>(unit));
    return buffer;
}

} // namespace

void fail(std::wstring message)
{
    throw Failure{std::move(message)};
}

void say(std::wstring_view line)
{
    writeLine(stdout, line);
}

void warn(std::wstring_view line)
{
    writeLine(stderr, line);
}

std::string toUtf8(std::wstring_view text)
{
    // WideCharToMultiByte treats a length of 0 as an error.
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // The first call only measures. With an explicit length no terminator is needed in the view or
    // counted in the size.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring hex(unsigned long long value)
{
    wchar_t buffer[24];
    std::swprintf(buffer, 24, L"0x%llX", value);
    return buffer;
}

std::wstring quoted(std::wstring_view text)
{
    std::wstring out = L"\"";
    for (const wchar_t c : text) {
        switch (c) {
        case L'\r': out += L"\\r"; break;
        case L'\n': out += L"\\n"; break;
        case L'\t': out += L"\\t"; break;
        case L'"': out += L"\\\""; break;
        default:
            // Other control characters appear as code points, such as <U+0001>. Backslashes pass
            // unchanged, so paths stay readable.
            if (c < 0x20)
                out += L"<" + codePoint(c) + L">";
            else
                out += c;
        }
    }
    return out + L"\"";
}

std::wstring mismatch(std::wstring_view want, std::wstring_view got)
{
    // Stops at the first difference or at the end of the shorter text. For "abc" and "abd" that is
    // unit 2, U+0063 wanted and U+0064 found; for "ab" and "abc" it is also 2, with "end" wanted.
    std::size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at])
        ++at;
    std::wstring out = L"want " + quoted(want) + L", got " + quoted(got) + L" (they part at unit " +
                       std::to_wstring(at) + L": ";
    out += at < want.size() ? codePoint(want[at]) : std::wstring(L"end");
    out += L" wanted, ";
    out += at < got.size() ? codePoint(got[at]) : std::wstring(L"end");
    return out + L" found)";
}

} // namespace zembrel::win32_driver
