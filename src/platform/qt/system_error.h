#pragma once

#include <string>

namespace zembrel::platform::qt {

// The system's own text for an errno value, in the language of the current locale, as UTF-16.
std::u16string systemErrorText(int errnoValue);

} // namespace zembrel::platform::qt
