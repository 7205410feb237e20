#pragma once

#include <string>
#include <string_view>

namespace zembrel::platform::posix {

// The system's own text for an errno value, in the language of the current locale, as UTF-16.
std::u16string systemErrorText(int errnoValue);

// Throws platform::Failure for an errno value: the sentence, then the system's description.
[[noreturn]] void throwSystemFailure(int errnoValue, std::u16string_view sentence,
                                     std::u16string_view subject = {});

} // namespace zembrel::platform::posix
