#include "platform/qt/legacy_charset.h"

#include <gtest/gtest.h>

namespace zembrel::platform::qt {
namespace {

TEST(LegacyCharsetFor, MapsLocaleCodesets)
{
    const struct {
        const char* codeset;
        const char* charset;
    } cases[] = {
        {"UTF-8", "CP932"},
        {"utf8", "CP932"},
        {"Utf_8", "CP932"},
        {"", "CP932"},
        {"ANSI_X3.4-1968", "CP932"},
        {"ASCII", "CP932"},
        {"US-ASCII", "CP932"},
        {"SHIFT_JIS", "CP932"},
        {"SJIS", "CP932"},
        {"sjis", "CP932"},
        {"CP932", "CP932"},
        {"EUC-JP", "EUC-JP"},
        {"eucJP", "eucJP"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"GB18030", "GB18030"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(legacyCharsetFor(c.codeset), c.charset) << c.codeset;
}

TEST(CurrentLegacyCharset, ReadsTheCLocaleUntilSetlocale)
{
    // No setlocale has run in this program, so the code set is the C locale's ASCII.
    EXPECT_EQ(currentLegacyCharset(), "CP932");
}

} // namespace
} // namespace zembrel::platform::qt
