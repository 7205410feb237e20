/*
 * Checks code page decoders byte string by byte string against expected UTF-16, and checks which
 * code pages get a decoder at all. Both decoding tests create a decoder, make sure it is not null,
 * and pass it with each case to one shared helper. The last test covers the separate choice of a
 * legacy code page from the system's ANSI one.
 */
#include "platform/win32/win32_code_page_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "cp932_cases.h"

namespace zembrel::platform::win32 {
namespace {

void expectDecodes(const TextDecoder& decoder, const test_data::DecodeCase& c)
{
    SCOPED_TRACE(c.name);
    // The text already in the output shows that decode appends and does not overwrite.
    std::u16string out = u">";
    decoder.decode(c.bytes, out);
    EXPECT_EQ(out, u">" + c.text);
}

TEST(CodePageDecoder, DecodesCp932AsTheLinuxBuildDoes)
{
    const auto decoder = createCodePageDecoder(932);
    ASSERT_NE(decoder, nullptr);
    for (const auto& c : test_data::kCp932)
        expectDecodes(*decoder, c);
}

TEST(CodePageDecoder, TreatsBestFitStandInsAsNoCharacter)
{
    // MultiByteToWideChar gives 1252's holes their C1 control; iconv calls them invalid.
    const test_data::DecodeCase cases[] = {
        {"euro", "\x80", u"\u20AC"},
        {"holes", "\x81\x8D\x8F\x90\x9D", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"y with diaeresis", "\x9F", u"\u0178"},
        {"no-break space", "\xA0", u"\u00A0"},
        {"control below 80", "\x7F", u"\u007F"},
        {"e acute", "\xE9", u"\u00E9"},
    };
    const auto decoder = createCodePageDecoder(1252);
    ASSERT_NE(decoder, nullptr);
    for (const auto& c : cases)
        expectDecodes(*decoder, c);
}

TEST(CodePageDecoder, DeclinesWhatNoTableCanHold)
{
    // Longer sequences, shift states, unknown.
    for (const unsigned codePage : {65001u, 54936u, 50220u, 12345u})
        EXPECT_EQ(createCodePageDecoder(codePage), nullptr) << codePage;
}

TEST(LegacyCodePage, ReadsUtf8SystemsAsCp932)
{
    // Only 65001 is replaced; the other values must come back unchanged.
    const struct {
        unsigned ansi;
        unsigned legacy;
    } cases[] = {{65001, 932}, {932, 932}, {1252, 1252}, {936, 936}};
    for (const auto& c : cases)
        EXPECT_EQ(legacyCodePage(c.ansi), c.legacy) << c.ansi;
}

} // namespace
} // namespace zembrel::platform::win32
