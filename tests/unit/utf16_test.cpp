#include "text/utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zembrel::text {
namespace {

constexpr auto kLittle = Utf16Order::Little;
constexpr auto kBig = Utf16Order::Big;

std::string utf16(std::u16string_view text, Utf16Order order)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += order == kLittle ? low : high;
        bytes += order == kLittle ? high : low;
    }
    return bytes;
}

std::string utf8Of(std::string_view bytes, Utf16Order order)
{
    std::string out(utf8SizeOfUtf16(bytes, order), '?');
    EXPECT_EQ(utf16ToUtf8(bytes, order, out.data()), out.data() + out.size());
    return out;
}

TEST(Utf16, ByteOrderMark)
{
    EXPECT_EQ(utf16ByteOrderMark("\xFF\xFE"), kLittle);
    EXPECT_EQ(utf16ByteOrderMark("\xFE\xFF" "\0A"), kBig);
    EXPECT_EQ(utf16ByteOrderMark("\xFF"), std::nullopt);
    EXPECT_EQ(utf16ByteOrderMark("\xEF\xBB\xBF"), std::nullopt);
    EXPECT_EQ(utf16ByteOrderMark(""), std::nullopt);
}

TEST(Utf16, ToUtf8)
{
    struct Case {
        const char* name;
        std::u16string units;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"empty", u"", ""},
        {"ascii, longer than a run of four", u"(^_^)/ (T_T)", "(^_^)/ (T_T)"},
        {"two and three bytes", u"\u00E9\u3042\uFF5E", "\xC3\xA9\xE3\x81\x82\xEF\xBD\x9E"},
        {"pair", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
        {"lone high, lone low, high at the end", u"\xD800x\xDC00y\xD83D", "\xEF\xBF\xBDx\xEF\xBF\xBDy\xEF\xBF\xBD"},
        {"high then high then low", u"\xD800\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"nul and line ends", std::u16string(u"a\0\r\n", 4), std::string("a\0\r\n", 4)},
        {"characters whose bytes are cr and lf", u"\u0A0D\u0D0A", "\xE0\xA8\x8D\xE0\xB4\x8A"},
        {"ascii run broken by a wide unit at each place", u"abc\u3042defg\u0100", "abc\xE3\x81\x82" "defg\xC4\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto order : {kLittle, kBig})
            EXPECT_EQ(utf8Of(utf16(c.units, order), order), c.utf8);
    }
    // An odd last byte is one U+FFFD.
    EXPECT_EQ(utf8Of(utf16(u"ab", kLittle) + "c", kLittle), "ab\xEF\xBF\xBD");
    EXPECT_EQ(utf8Of("c", kBig), "\xEF\xBF\xBD");
}

TEST(Utf16, WithoutAMarkKnownByItsFirstLines)
{
    struct Case {
        const char* name;
        std::string start;
        std::optional<Utf16Order> order;
    };
    const std::vector<Case> cases = {
        {"ascii le with line ends", utf16(u"(^_^)\r\n(T_T)\n", kLittle), kLittle},
        {"ascii be with line ends", utf16(u"(^_^)\r\n(T_T)\n", kBig), kBig},
        {"japanese le, a unit with a zero low byte", utf16(u"\u4E00\u3000\u3042\n", kLittle), kLittle},
        {"japanese be, a unit with a zero low byte", utf16(u"\u4E00\u3000\u3042\r", kBig), kBig},
        {"one ascii line without line end", utf16(u"(^_^)", kBig), kBig},
        {"utf8 without nul", "(^_^)\r\n", std::nullopt},
        {"utf8 with a nul", std::string("before\0after\r\n", 14), std::nullopt},
        {"utf8 with a nul and no line end", std::string("before\0after", 12), std::nullopt},
        {"cp932 with a nul", std::string("\x83\x41\r\nbefore\0after\r\n", 18), std::nullopt},
        {"nul before cr lf", std::string("a\0\r\nb\0\r\n", 8), std::nullopt},
        {"le line end cut from its pair", utf16(u"ab\n", kLittle).substr(0, 5) + "x", std::nullopt},
        {"japanese le without ascii", utf16(u"\u3042\u3044", kLittle), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16Without(c.start, c.start.size()), c.order);
    }
    // An odd size is never UTF-16; a start cut at an odd length is judged without its last byte.
    const auto ascii = utf16(u"ab\r\ncd\r\n", kLittle);
    EXPECT_EQ(utf16Without(ascii, ascii.size() + 1), std::nullopt);
    EXPECT_EQ(utf16Without(ascii.substr(0, 7), 1000), kLittle);
}

TEST(Utf16, EntriesSplitOnEveryLineEnd)
{
    const auto bytes = utf16(u"A\r\nB\nC\rD\r\n\u0A0D\n", kBig);
    const auto entries = utf16Entries(bytes, kBig);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.at(0), u"A");
    EXPECT_EQ(entries.at(3), u"D");
    EXPECT_EQ(entries.at(4), u"\u0A0D");
    EXPECT_EQ(entries.firstByte(1), 'B');
    EXPECT_EQ(utf16Entries({}, kLittle).size(), 0u);
}

} // namespace
} // namespace zembrel::text
