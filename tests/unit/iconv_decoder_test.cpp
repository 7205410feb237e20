#include "platform/qt/iconv_decoder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace zembrel::platform::qt {
namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Microsoft's table, not the JIS one, and exactly one U+FFFD per byte that starts no character.
const std::vector<DecodeCase> kCp932 = {
    {"ascii", "abc", u"abc"},
    {"backslash stays", "\x5C", u"\\"},
    {"so with 5C trail", "\x83\x5C", u"\u30BD"},
    {"wave dash", "\x81\x60", u"\uFF5E"},
    {"nec circled one", "\x87\x40", u"\u2460"},
    {"user area", "\xF0\x40", u"\uE000"},
    {"halfwidth katakana", "\xB1", u"\uFF71"},
    {"hiragana", "\x82\xA0", u"\u3042"},
    {"nul", std::string("\0", 1), std::u16string(u"\0", 1)},
    {"80", "\x80", u"\uFFFD"},
    {"A0", "\xA0", u"\uFFFD"},
    {"FD", "\xFD", u"\uFFFD"},
    {"FF", "\xFF", u"\uFFFD"},
    {"unmapped pair", "\x85\x40", u"\uFFFD@"},
    {"bad byte inside text", "a\x80" "b", u"a\uFFFDb"},
    {"lead cut by end", "A\x83", u"A\uFFFD"},
    {"lead before cr", "\x83\r", u"\uFFFD\r"},
    {"bad then valid pair", "\xFF\x83\x5C", u"\uFFFD\u30BD"},
};

TEST(IconvDecoder, DecodesCp932)
{
    const IconvDecoder decoder("CP932");
    for (const auto& c : kCp932) {
        SCOPED_TRACE(c.name);
        std::u16string out = u">";
        decoder.decode(c.bytes, out);
        EXPECT_EQ(out, u">" + c.text);
    }
}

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
    };
    for (const auto& c : cases) {
        std::u16string out;
        IconvDecoder(c.charset).decode(c.bytes, out);
        EXPECT_EQ(out, c.text) << c.charset;
    }
}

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
        EXPECT_EQ(failure.number(), EINVAL);
        EXPECT_NE(failure.description().find(u"NO-SUCH-CHARSET-42"), std::u16string::npos);
    }
}

} // namespace
} // namespace zembrel::platform::qt
