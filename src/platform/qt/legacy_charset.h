#pragma once

#include <string>
#include <string_view>

namespace zembrel::platform::qt {

// The iconv charset for list files that are not Unicode, given the code set of a locale (as
// nl_langinfo(CODESET) names it). Where the locale's code set is Unicode or plain ASCII it says
// nothing about the list files, which are then taken to be Microsoft's Shift_JIS (CP932); so are
// Shift_JIS locales, whose glibc table differs from Microsoft's (0x5C is the yen sign there).
std::string legacyCharsetFor(std::string_view codeset);

// legacyCharsetFor the code set of the locale currently set (see setlocale).
std::string currentLegacyCharset();

} // namespace zembrel::platform::qt
