/*
 * Turns Win32 error codes into the system's own wording and throws failures that carry it:
 * throwSystemFailure looks the text up through systemErrorText and hands code and text to
 * throwFailure.
 */
#include "platform/win32/win32_error.h"

#include <windows.h>

#include "platform/messages.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

std::u16string systemErrorText(unsigned long error)
{
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast; LocalFree must release it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length != 0 && buffer != nullptr)
        text = toU16(std::wstring_view(buffer, length));
    LocalFree(buffer);
    // The system's texts end with a line break.
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' '))
        text.pop_back();
    return text;
}

void throwSystemFailure(unsigned long error, std::u16string_view sentence, std::u16string_view subject)
{
    throwFailure(static_cast<long>(error), sentence, systemErrorText(error), subject);
}

} // namespace zembrel::platform::win32
