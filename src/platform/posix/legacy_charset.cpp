#include "platform/posix/legacy_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <array>

namespace zembrel::platform::posix {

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

// Unicode, and the C and POSIX locales.
constexpr std::array<std::string_view, 6> kUnicodeOrAscii = {"UTF8", "", "ANSIX341968", "ASCII", "USASCII", "646"};

constexpr std::array<std::string_view, 7> kShiftJis = {
    // Shift_JIS in its spellings, and Microsoft's own names for CP932
    "SHIFTJIS", "SJIS", "MSKANJI", "CP932", "WINDOWS31J", "IBM943", "CSSHIFTJIS",
};

} // namespace

std::string legacyCharsetFor(std::string_view codeset)
{
    const std::string key = normalized(codeset);
    for (const std::string_view name : kUnicodeOrAscii) {
        if (key == name)
            return "CP932";
    }
    for (const std::string_view name : kShiftJis) {
        if (key == name)
            return "CP932";
    }
    return std::string(codeset);
}

std::string nameCharsetFor(std::string_view codeset)
{
    const std::string key = normalized(codeset);
    for (const std::string_view name : kUnicodeOrAscii) {
        if (key == name)
            return {};
    }
    return legacyCharsetFor(codeset);
}

std::string currentNameCharset()
{
    return nameCharsetFor(configuredCodeset());
}

std::string configuredCodeset()
{
    // Qt 6 switches the running program's LC_CTYPE to UTF-8 when the user's locale is not; the
    // user's own, which says what their files are in, is the one the environment names.
    const locale_t configured = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    const char* codeset = configured != static_cast<locale_t>(nullptr) ? nl_langinfo_l(CODESET, configured)
                                                                      : nl_langinfo(CODESET);
    std::string name = codeset != nullptr ? codeset : "";
    if (configured != static_cast<locale_t>(nullptr))
        freelocale(configured);
    return name;
}

std::string currentLegacyCharset()
{
    return legacyCharsetFor(configuredCodeset());
}

} // namespace zembrel::platform::posix
