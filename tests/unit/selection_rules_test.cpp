#include "keeper/selection_rules.h"
#include "keeper/text_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrel::keeper {
namespace {

TEST(Latin1, OnlyTextThatStringCanCarry)
{
    struct Case {
        std::string utf8;
        std::optional<std::string> latin1;
    };
    const Case cases[] = {
        {"", std::string()},
        {"plain ASCII", std::string("plain ASCII")},
        {"caf\xC3\xA9 \xC2\xA0\xC3\xBF", std::string("caf\xE9 \xA0\xFF")}, // é, NBSP, ÿ
        {"tab\tand\nnewline", std::string("tab\tand\nnewline")},
        {"\xE3\x81\x82", std::nullopt},     // あ: beyond Latin-1
        {"\xC4\x80", std::nullopt},         // U+0100, the first beyond
        {"\xE2\x82\xAC", std::nullopt},     // € is not in ISO 8859-1
        {"cr\r", std::nullopt},             // controls other than tab and newline
        {"\x7F", std::nullopt},
        {"\xC2\x85", std::nullopt},         // C1 control
        {"\xC3", std::nullopt},             // cut off
        {"\xC3(", std::nullopt},            // bad trail byte
        {"\xC0\xA9", std::nullopt},         // overlong
    };
    for (const auto& c : cases)
        EXPECT_EQ(latin1FromUtf8(c.utf8), c.latin1) << c.utf8;
}

TEST(Targets, StringOfferedOnlyForLatin1Text)
{
    std::vector<std::string_view> names;
    for (const auto target : offeredTargets(true))
        names.push_back(targetName(target));
    const std::vector<std::string_view> all{"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING",
                                            "text/plain;charset=utf-8", "TEXT", "STRING"};
    EXPECT_EQ(names, all);

    names.clear();
    for (const auto target : offeredTargets(false))
        names.push_back(targetName(target));
    EXPECT_EQ(names, std::vector<std::string_view>(all.begin(), all.end() - 1));
}

TEST(Incr, PiecesCoverTheDataOnceThenAnEmptyPieceEnds)
{
    EXPECT_EQ(maxPropertyBytes(65535), 65535u * 4 - 24); // the core protocol's largest request
    EXPECT_EQ(maxPropertyBytes(4096), 4096u * 4 - 24);
    EXPECT_EQ(maxPropertyBytes(10), 4096u);              // a server claiming nonsense

    struct Case {
        std::size_t size, chunk;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {10, 4, {4, 4, 2, 0}},
        {8, 4, {4, 4, 0}},
        {300'000, 262'116, {262'116, 37'884, 0}}, // 100,000 kana under a core-size server
        {0, 4, {0}},
    };
    for (const auto& c : cases) {
        const std::string data(c.size, 'x');
        IncrTransfer transfer(data, c.chunk);
        std::vector<std::size_t> pieces;
        std::string joined;
        while (!transfer.finished()) {
            const auto piece = transfer.next();
            pieces.push_back(piece.size());
            joined += piece;
        }
        EXPECT_EQ(pieces, c.pieces) << c.size << " in " << c.chunk;
        EXPECT_EQ(joined, data);
    }
}

TEST(Latin1, MadePieceByPieceFromTheOneUtf8Text)
{
    // é and ÿ take two bytes of UTF-8 and one of Latin-1: a piece never holds half of one.
    const std::string utf8 = "caf\xC3\xA9 \xC3\xBF!";
    EXPECT_EQ(latin1Size(utf8), 7u);
    EXPECT_EQ(latin1Size("\xE3\x81\x82"), std::nullopt);
    EXPECT_EQ(latin1Size(""), 0u);

    struct Case {
        std::size_t chunk;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {3, {"caf", "\xE9 \xFF", "!", ""}},
        {4, {"caf\xE9", " \xFF!", ""}},
        {100, {"caf\xE9 \xFF!", ""}},
    };
    for (const auto& c : cases) {
        IncrTransfer transfer(utf8, c.chunk, TextForm::Latin1);
        std::vector<std::string> pieces;
        while (!transfer.finished())
            pieces.emplace_back(transfer.next());
        EXPECT_EQ(pieces, c.pieces) << c.chunk;
    }

    // A prefix stops before a character STRING cannot carry.
    std::string out;
    EXPECT_EQ(latin1Prefix("ab\xE3\x81\x82", 10, out), 2u);
    EXPECT_EQ(out, "ab");
}

TEST(Multiple, AnsweredWholeOrRefusedWhole)
{
    // Under a core-size server one answer carries 65,529 atoms: far more than 600 pairs.
    EXPECT_EQ(multipleReadItems(maxPropertyBytes(65535)), (65535u * 4 - 24) / 4);
    EXPECT_TRUE(multipleAnswerable(1200, 0));  // 600 pairs, all read
    EXPECT_TRUE(multipleAnswerable(0, 0));
    EXPECT_FALSE(multipleAnswerable(1201, 0)); // half a pair
    EXPECT_FALSE(multipleAnswerable(65528, 8)); // more than one answer can write back
}

TEST(SelectionClear, OnlyTheServersWordEndsTheKeeper)
{
    EXPECT_TRUE(clipboardLost(false, false));  // the server's: another client took it
    EXPECT_TRUE(clipboardLost(false, true));
    EXPECT_FALSE(clipboardLost(true, true));   // forged by a client while the keeper owns it
    EXPECT_TRUE(clipboardLost(true, false));   // forged, but the clipboard is gone all the same
}

TEST(TextFrame, RoundTripsAndRefusesAnythingButOneWholeFrame)
{
    for (const std::string& text : {std::string(), std::string("(^_^)"), std::string("two\nlines\n"), std::string(100'000, '\xE3')})
        EXPECT_EQ(unframeText(frameText(text)), text);

    const std::string_view broken[] = {
        "",         // nothing arrived
        "5\nabc",   // the program died while writing
        "2\nabc",   // more than announced
        "\nabc",    // no length
        "x3\nabc",  // not a number
        "-1\nabc",
        "3abc",     // no newline
    };
    for (const auto input : broken)
        EXPECT_FALSE(unframeText(input).has_value()) << input;

    // The length line alone, as the keeper reads it before the text.
    EXPECT_EQ(frameLength("104857600"), 104857600u);
    EXPECT_EQ(frameLength("0"), 0u);
    EXPECT_EQ(frameLength(std::string(maxFrameHeader - 1, '9')), std::nullopt); // overflows
    EXPECT_EQ(frameLength(std::string(maxFrameHeader, '1')), std::nullopt);
    EXPECT_EQ(frameLength(""), std::nullopt);
    EXPECT_EQ(frameLength("12 "), std::nullopt);
}

} // namespace
} // namespace zembrel::keeper
