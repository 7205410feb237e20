/*
 * Checks UTF-16 handling from raw bytes to text: the byte order mark, the guess at the order
 * without one, decoding, and the search for line starts. The utf16 helper turns code units into
 * bytes in a chosen order, and the tested functions must get the expected text, order or positions
 * back from them. Decoding and line search run the same cases in both orders, so a swap of low and
 * high byte shows up.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zembrel::text {
namespace {

constexpr auto kLittle = Utf16Order::Little;
constexpr auto kBig = Utf16Order::Big;

// Splits units as they stand, without checking pairs, so a lone surrogate or a NUL reaches the
// tested code intact. U+3042 becomes 42 30 in little order and 30 42 in big.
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

TEST(Utf16, ByteOrderMark)
{
    EXPECT_EQ(utf16ByteOrderMark("\xFF\xFE"), kLittle);
    EXPECT_EQ(utf16ByteOrderMark("\xFE\xFF" "\0A"), kBig);
    EXPECT_EQ(utf16ByteOrderMark("\xFF"), std::nullopt);
    EXPECT_EQ(utf16ByteOrderMark("\xEF\xBB\xBF"), std::nullopt);
    EXPECT_EQ(utf16ByteOrderMark(""), std::nullopt);
}

TEST(Utf16, Decodes)
{
    struct Case {
        const char* name;
        std::u16string units;
        std::u16string text;
    };
    // In the case of a high before a pair, D800 has no partner and is replaced, while D83D DE00
    // still joins: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The explicit length 3 keeps the NUL,
    // at which a plain literal would end.
    const std::vector<Case> cases = {
        {"empty", u"", u""},
        {"ascii and japanese", u"(^_^)/ \u3042\uFF5E", u"(^_^)/ \u3042\uFF5E"},
        {"pair", u"a\U0001F600b", u"a\U0001F600b"},
        {"lone high, lone low, high at the end", u"\xD800x\xDC00y\xD83D", u"\uFFFDx\uFFFDy\uFFFD"},
        {"high then a pair", u"\xD800\xD83D\xDE00", u"\uFFFD\U0001F600"},
        {"nul kept for the store to show", std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto order : {kLittle, kBig}) {
            std::u16string out = u">";
            utf16Decoder(order).decode(utf16(c.units, order), out);
            EXPECT_EQ(out, u">" + c.text);
        }
    }
    // An odd last byte is one U+FFFD.
    std::u16string out;
    utf16Decoder(kLittle).decode(utf16(u"ab", kLittle) + "c", out);
    EXPECT_EQ(out, u"ab\uFFFD");
    EXPECT_FALSE(utf16Decoder(kBig).keepsAscii());
}

TEST(Utf16, WithoutAMarkKnownByItsFirstLines)
{
    struct Case {
        const char* name;
        std::string start;
        std::optional<Utf16Order> order;
    };
    // The rejected strings with a NUL have even sizes, so their content must rule UTF-16 out. Read
    // in little order, the bytes 0D 0A after a NUL are U+0A0D, no line end, and the cut line end
    // 0A 78 is U+780A.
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

// The lines found in two pieces, their border at every unit, are those of the whole, and each
// line is its units without the line end.
TEST(Utf16, LinesFoundInPiecesWhereverThePiecesMeet)
{
    // U+0A0D and U+0D0A are made of the bytes of CR and LF but end no line, so a search by single
    // bytes would split there.
    const std::u16string text = u"A\r\nB\nC\rD\r\n\r\r\n\u0A0D\u0D0A x\n\n";
    const std::vector<std::u16string> lines = {u"A", u"B", u"C", u"D", u"", u"", u"\u0A0D\u0D0A x", u""};
    for (const auto order : {kLittle, kBig}) {
        const auto bytes = utf16(text, order);
        // Steps of two keep units whole. Border 4 falls between the first CR and its LF, which
        // must still count as one line end; borders 0 and 38 leave one piece empty.
        for (std::size_t border = 0; border <= bytes.size(); border += 2) {
            std::vector<LineStarts> pieces;
            pieces.push_back(findUtf16LineStartsWithin(bytes, order, 0, border));
            pieces.push_back(findUtf16LineStartsWithin(bytes, order, border, bytes.size()));
            const auto starts = joinUtf16LineStarts(bytes, order, pieces);
            // The extra start is the end of the bytes, so starts[i + 1] bounds the last line too.
            // The loop below indexes by this size, hence the assertion.
            ASSERT_EQ(starts.size(), lines.size() + 1) << border;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::u16string line;
                utf16Decoder(order).decode(utf16LineWithoutEnd(bytes, order, starts[i], starts[i + 1]), line);
                EXPECT_EQ(line, lines[i]) << "line " << i << ", border " << border;
            }
            EXPECT_EQ(starts[lines.size()], bytes.size());
        }
    }
    std::vector<LineStarts> none;
    EXPECT_EQ(joinUtf16LineStarts({}, kLittle, none).size(), 1u); // no line
}

} // namespace
} // namespace zembrel::text
