#pragma once

#include <string>
#include <string_view>

namespace zembrel::platform::win32 {

// The system's own description of a Win32 error code, in the user's language; empty if the
// system has none.
std::u16string systemErrorText(unsigned long error);

// Throws platform::Failure for a Win32 error code: the sentence, then the system's description.
[[noreturn]] void throwSystemFailure(unsigned long error, std::u16string_view sentence,
                                     std::u16string_view subject = {});

} // namespace zembrel::platform::win32
