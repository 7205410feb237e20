#include "platform/qt/legacy_charset.h"

#include <langinfo.h>

#include <array>

namespace zembrel::platform::qt {

namespace {

// Code set names are matched the way iconv matches them: without case and punctuation, so
// "UTF-8", "utf8" and "Utf_8" are one name.
std::string normalized(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    for (const char c : name) {
        if (c >= 'a' && c <= 'z')
            key.push_back(static_cast<char>(c - 'a' + 'A'));
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key.push_back(c);
    }
    return key;
}

constexpr std::array<std::string_view, 13> kMeansCp932 = {
    // Unicode
    "UTF8",
    // The C and POSIX locales
    "", "ANSIX341968", "ASCII", "USASCII", "646",
    // Shift_JIS in its spellings, and Microsoft's own names for CP932
    "SHIFTJIS", "SJIS", "MSKANJI", "CP932", "WINDOWS31J", "IBM943", "CSSHIFTJIS",
};

} // namespace

std::string legacyCharsetFor(std::string_view codeset)
{
    const std::string key = normalized(codeset);
    for (const std::string_view name : kMeansCp932) {
        if (key == name)
            return "CP932";
    }
    return std::string(codeset);
}

std::string currentLegacyCharset()
{
    const char* codeset = nl_langinfo(CODESET);
    return legacyCharsetFor(codeset != nullptr ? codeset : "");
}

} // namespace zembrel::platform::qt
