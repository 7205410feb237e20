/*
 * Checks the conversion between code points above U+FFFF and UTF-16 surrogate pairs, in both
 * directions, and the tests that classify single units.
 */
#include "text/surrogates.h"

#include <gtest/gtest.h>

namespace zembrel::text::utf16 {
namespace {

TEST(Surrogates, APairIsMadeAndReadBackAtBothEndsOfTheSupplementaryPlanes)
{
    struct Case {
        char32_t c;
        char16_t high;
        char16_t low;
    };
    // For U+1F600, subtracting 0x10000 leaves 0xF600. Its upper ten bits, 0x3D, give 0xD83D and
    // its lower ten, 0x200, give 0xDE00.
    const Case cases[] = {
        {U'\U00010000', 0xD800, 0xDC00},
        {U'\U0001F600', 0xD83D, 0xDE00}, // 😀
        {U'\U00020B9F', 0xD842, 0xDF9F}, // 𠮟, of JIS X 0213
        {U'\U0010FFFF', 0xDBFF, 0xDFFF},
    };
    for (const auto& c : cases) {
        const auto pair = encodePair(c.c);
        EXPECT_EQ(pair.high, c.high);
        EXPECT_EQ(pair.low, c.low);
        EXPECT_TRUE(isHighSurrogate(pair.high) && isLowSurrogate(pair.low));
        EXPECT_EQ(decodePair(pair.high, pair.low), c.c);
    }
    // These values sit on the edges of the ranges, where an off-by-one would show.
    EXPECT_FALSE(needsPair(U'\uFFFF'));
    EXPECT_FALSE(isHighSurrogate(0xDC00));
    EXPECT_FALSE(isLowSurrogate(0xDBFF));
    EXPECT_TRUE(isSurrogate(0xDFFF));
    EXPECT_FALSE(isSurrogate(0xE000));
}

} // namespace
} // namespace zembrel::text::utf16
