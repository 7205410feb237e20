#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/font_runs.h"

namespace zembrel::platform::qt {
namespace {

using Runs = std::vector<FontRun>;

} // namespace

void PrintTo(const FontRun& run, std::ostream* out)
{
    *out << "{" << run.start << ", " << run.length << (run.font == RunFont::ColourEmoji ? ", emoji}" : ", missing}");
}

namespace {

bool notSyriac(char32_t c)
{
    return c < 0x0700 || c > 0x074F;
}

TEST(FontRuns, EmojiShownAsEmojiAndCharactersNoFontHasAreFound)
{
    constexpr auto E = RunFont::ColourEmoji;
    constexpr auto M = RunFont::Missing;
    const struct {
        std::u16string text;
        Runs runs;
    } cases[] = {
        {u"plain (｡･ω･｡) ( ͡° ͜ʖ ͡°)", {}},
        {u"a😀b", {{1, 2, E}}},
        {u"😀😊😂🐱", {{0, 8, E}}},
        // Shown as text unless asked otherwise: hearts, stars and digits of emoticons stay text.
        {u"♥☆1#", {}},
        {u"❤️☕", {{0, 3, E}}},
        {u"☕\uFE0E", {}},
        {u"1️⃣ 2\u20E3 3", {{0, 3, E}, {4, 2, E}}},
        {u"👍🏽!", {{0, 4, E}}},
        {u"👨‍👩‍👧x", {{0, 8, E}}},
        {u"🇯🇵🇫🇷", {{0, 8, E}}},
        {u"😀\u200Dx", {{0, 2, E}}},
        // With the spaces and marks around them, which Qt would give the same script.
        {u"ಠ ܐܒ_ಠ", {{1, 4, M}}},
        {u"(ܐ) ꙮ", {{0, 4, M}}},
        {u"ܐ😀ܐ\u200D", {{0, 1, M}, {1, 2, E}, {3, 2, M}}},
        {std::u16string(1, u'\xD83D') + u"x", {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(findFontRuns(cases[i].text, notSyriac), cases[i].runs) << "case " << i;
}

} // namespace
} // namespace zembrel::platform::qt
