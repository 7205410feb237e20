#include "platform/posix/legacy_charset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/iconv_decoder.h"
#include "platform/posix/iconv_table.h"

namespace zembrel::platform::posix {
namespace {

// A list file that is not Unicode, as the program reads it under a locale with codeset.
std::u16string readUnder(const char* codeset, std::string_view bytes)
{
    const auto charset = legacyCharsetFor(codeset);
    std::unique_ptr<TextDecoder> decoder = createIconvTableDecoder(charset);
    if (!decoder)
        decoder = std::make_unique<IconvDecoder>(charset);
    std::u16string text;
    decoder->decode(bytes, text);
    return text;
}

TEST(LegacyCharset, UnicodeAndAsciiLocalesReadWindowsShiftJis)
{
    // ソ is 83 5C; 5C alone is a backslash and 7E a tilde, as Windows has them.
    for (const char* codeset : {"UTF-8", "utf8", "Utf_8", "", "ANSI_X3.4-1968", "ASCII", "US-ASCII"})
        EXPECT_EQ(readUnder(codeset, "\x83\x5C\x5C\x7E"), u"ソ\\~") << codeset;
}

TEST(LegacyCharset, ShiftJisLocalesReadItAsWindowsDoesWithoutAYenSign)
{
    for (const char* codeset : {"SHIFT_JIS", "SJIS", "sjis", "CP932"})
        EXPECT_EQ(readUnder(codeset, "\x83\x5C\x5C\x7E"), u"ソ\\~") << codeset;
}

TEST(LegacyCharset, OtherLegacyLocalesReadTheirOwnCodeSet)
{
    const struct {
        const char* codeset;
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {"EUC-JP", "\xA4\xA2", u"あ"},
        {"eucJP", "\xA4\xA2", u"あ"},
        {"ISO-8859-1", "\xE9", u"é"},
        {"GB18030", "\xC4\xE3", u"你"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readUnder(c.codeset, c.bytes), c.text) << c.codeset;
}

TEST(CurrentLegacyCharset, FollowsTheUsersLocaleNotTheProgramsOwn)
{
    // The tests run in a C or Unicode locale; Qt may have switched the program's own to UTF-8.
    EXPECT_EQ(currentLegacyCharset(), "CP932");
    EXPECT_EQ(nameCharsetFor(configuredCodeset()), currentNameCharset());
}

} // namespace
} // namespace zembrel::platform::posix
