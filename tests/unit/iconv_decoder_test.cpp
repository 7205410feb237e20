/*
 * Holds two decoders of legacy charsets to the same text, one working through iconv and one from a
 * table. Shared CP932 cases and random bytes go through both, and a charset that no table can hold
 * must give a null pointer. The remaining tests concern the iconv decoder alone: no state left
 * between calls, letters held back for a combining mark, output longer than the input, and the
 * Failure thrown for an unknown name.
 */
#include "platform/posix/iconv_decoder.h"
#include "platform/posix/iconv_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "cp932_cases.h"

namespace zembrel::platform::posix {
namespace {

using test_data::kCp932;

TEST(IconvDecoder, DecodesCp932)
{
    const IconvDecoder iconvDecoder("CP932");
    const auto tableDecoder = createIconvTableDecoder("CP932");
    // A declined charset gives null, so the test has to stop here before the loop calls through
    // the pointer.
    ASSERT_NE(tableDecoder, nullptr);
    for (const TextDecoder* decoder : {static_cast<const TextDecoder*>(&iconvDecoder),
                                       static_cast<const TextDecoder*>(tableDecoder.get())}) {
        for (const auto& c : kCp932) {
            SCOPED_TRACE(c.name);
            // The ">" shows that decode appends and leaves what the string already held.
            std::u16string out = u">";
            decoder->decode(c.bytes, out);
            EXPECT_EQ(out, u">" + c.text);
        }
    }
}

TEST(TableDecoder, GivesIconvsTextForAnyBytes)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    // A mebibyte holds each of the 65,536 byte pairs about 16 times on average, bad ones included.
    // Since the whole texts are compared, a decoder that takes one byte too many after a bad one
    // is caught.
    std::string bytes(1 << 20, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(byte(random));
    for (const char* charset : {"CP932", "CP1252", "ISO-8859-7", "BIG5", "EUC-KR"}) {
        SCOPED_TRACE(charset);
        const auto table = createIconvTableDecoder(charset);
        ASSERT_NE(table, nullptr);
        std::u16string fromTable;
        std::u16string fromIconv;
        table->decode(bytes, fromTable);
        IconvDecoder(charset).decode(bytes, fromIconv);
        EXPECT_EQ(fromTable, fromIconv);
    }
}

TEST(TableDecoder, DeclinesWhatNoTableCanHold)
{
    // Three-byte sequences, four-byte ones, shift states, several units from one byte, unknown.
    for (const char* charset : {"EUC-JP", "GB18030", "ISO-2022-JP", "TSCII", "NO-SUCH-CHARSET-42"})
        EXPECT_EQ(createIconvTableDecoder(charset), nullptr) << charset;
}

// In one call 83 5C would be a single character. Split over two, the 83 has to end as U+FFFD in
// the first and the 5C be a backslash in the second.
TEST(IconvDecoder, StartsEachCallAfresh)
{
    const IconvDecoder decoder("CP932");
    std::u16string out;
    decoder.decode("\x83", out);
    decoder.decode("\x5C", out);
    EXPECT_EQ(out, u"\uFFFD\\");
}

TEST(IconvDecoder, DecodesOtherCharsets)
{
    const struct {
        const char* charset;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"EUC-JP", "\xA4\xA2\x8E\xB1", u"\u3042\uFF71"},
        {"EUC-JP", "\xA4", u"\uFFFD"},
        {"GB18030", "\x95\x32\x82\x36" "a\xE3\x32\x9A\x35", u"\U00020000a\U0010FFFF"},
        // Code pages that compose a base letter with the combining mark after it: a letter held
        // back comes before the U+FFFD of a bad byte, and no mark combines across one.
        {"CP1255", "\x61\xE0\xFF\x62", u"a\u05D0\uFFFDb"},
        {"CP1255", "\xE0\xCC", u"\uFB30"},
        {"CP1255", "\xE0\xFF\xCC", u"\u05D0\uFFFD\u05BC"},
        {"CP1255", "\xE0", u"\u05D0"},
        {"CP1258", "\xCA\xF2", u"\u1EC6"},
        {"CP1258", "\xCA\x8D\xF2", u"\u00CA\uFFFD\u0323"},
        {"CP1258", "a\xCA\x8D\x8D", u"a\u00CA\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        std::u16string out;
        IconvDecoder(c.charset).decode(c.bytes, out);
        EXPECT_EQ(out, c.text) << c.charset;
    }
}

// 1000 bytes give 4000 units, so room for one unit a byte runs out.
TEST(IconvDecoder, GrowsWhenOneByteGivesSeveralUnits)
{
    // In TSCII the byte 82 is the four-letter ligature SRI.
    const IconvDecoder decoder("TSCII");
    std::u16string expected;
    for (int i = 0; i < 1000; ++i)
        expected += u"\u0BB8\u0BCD\u0BB0\u0BC0";
    std::u16string out;
    decoder.decode(std::string(1000, '\x82'), out);
    EXPECT_EQ(out, expected);
}

TEST(IconvDecoder, RefusesUnknownCharset)
{
    try {
        IconvDecoder decoder("NO-SUCH-CHARSET-42");
        FAIL() << "no Failure thrown";
    } catch (const Failure& failure) {
        // iconv_open sets EINVAL for a conversion it does not support.
        EXPECT_EQ(failure.number(), EINVAL);
        EXPECT_NE(failure.description().find(u"NO-SUCH-CHARSET-42"), std::u16string::npos);
    }
}

} // namespace
} // namespace zembrel::platform::posix
