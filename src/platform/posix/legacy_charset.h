#pragma once

#include <string>
#include <string_view>

namespace zembrel::platform::posix {

// The iconv charset for list files that are not Unicode, given the code set of a locale (as
// nl_langinfo(CODESET) names it). Where the locale's code set is Unicode or plain ASCII it says
// nothing about the list files, which are then taken to be Microsoft's Shift_JIS (CP932); so are
// Shift_JIS locales, whose glibc table differs from Microsoft's (0x5C is the yen sign there).
std::string legacyCharsetFor(std::string_view codeset);

// The code set of the user's locale, as the environment names it (LC_ALL, LC_CTYPE, LANG),
// whatever the program's own locale has been switched to.
std::string configuredCodeset();

// legacyCharsetFor the user's code set.
std::string currentLegacyCharset();

// The iconv charset for file names in a locale of this code set: empty (UTF-8) where the code
// set is Unicode or plain ASCII, which say that names are UTF-8 as the desktop around has them;
// otherwise legacyCharsetFor(codeset), so a Shift_JIS locale's names read as its list files do.
std::string nameCharsetFor(std::string_view codeset);

// nameCharsetFor the user's code set.
std::string currentNameCharset();

} // namespace zembrel::platform::posix
