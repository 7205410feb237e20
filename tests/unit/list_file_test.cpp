#include "reader/list_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "memory_file.h"
#include "platform/posix/iconv_decoder.h"

namespace zembrel::reader {
namespace {

using test::MemoryFile;

constexpr std::uint64_t kTrueSize = std::uint64_t(-1);

// The lines read from bytes in reads of pieceSize, or side by side in pieces of sideBySide
// bytes where that is not 0.
std::vector<std::u16string> readLines(const std::string& bytes, std::size_t pieceSize,
                                      std::uint64_t size = kTrueSize, std::size_t sideBySide = 0)
{
    static const platform::posix::IconvDecoder cp932("CP932");
    MemoryFile file(bytes, {pieceSize}, size == kTrueSize ? bytes.size() : size);
    const auto entries = sideBySide == 0 ? readListFile(file, cp932) : readListFile(file, cp932, sideBySide);
    std::vector<std::u16string> lines;
    for (std::size_t i = 0; i < entries.size(); ++i)
        lines.push_back(entries.at(i));
    return lines;
}

// text in UTF-16, little- or big-endian, each unit as it is.
std::string utf16(std::u16string_view text, bool little)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
};

const std::vector<Case> kCases = {
    {"empty", "", {}},
    {"crlf only", "\r\n", {u""}},
    {"lone cr only", "\r", {u""}},
    {"ended", "A\r\nB\r\nC\r\n", {u"A", u"B", u"C"}},
    {"unended", "A\r\nB\r\nC", {u"A", u"B", u"C"}},
    {"cr cr", "A\r\rB", {u"A", u"", u"B"}},
    {"lf cr", "A\n\rB", {u"A", u"", u"B"}},
    {"empty lines", "\r\r\n\n\n", {u"", u"", u"", u""}},
    {"nul shown as its stand-in", std::string("A\0B\r\n\0", 6), {u"A\uFFFDB", u"\uFFFD"}},
    {"utf8", "\xE3\x81\x82\r\n\xF0\x9F\x98\x80" "b", {u"\u3042", u"\U0001F600b"}},
    {"utf8 bom dropped", "\xEF\xBB\xBF" "A\r\nB", {u"A", u"B"}},
    {"bom only", "\xEF\xBB\xBF", {}},
    {"bom then line end", "\xEF\xBB\xBF\r\n", {u""}},
    {"bom before what is not utf8 is cp932", "\xEF\xBB\xBF\x83\x5C\r\n\xE3\x81\x82",
        {u"\u30BD", u"\u7E3A\uFFFD"}},
    {"bom later is text", "A\xEF\xBB\xBF", {u"A\uFEFF"}},
    {"cp932", "\x83\x5C\r\n\x82\xA0\x81\x60", {u"\u30BD", u"\u3042\uFF5E"}},
    {"cp932 after utf8-looking start", "abc\r\n\xE3\x81\x82\r\n\x83\x5C",
        {u"abc", u"\u7E3A\uFFFD", u"\u30BD"}},
    {"cp932 lead byte cannot take a line end", "\x83\r\nA\x83", {u"\uFFFD", u"A\uFFFD"}},
    {"utf8 cut at end is cp932", "a\r\n\xE3\x81", {u"a", u"\u7E3A"}},
    {"utf16le", "\xFF\xFE" + utf16(u"A\r\nB\nC\rD", true), {u"A", u"B", u"C", u"D"}},
    {"utf16be", "\xFE\xFF" + utf16(u"A\r\nB\nC\rD", false), {u"A", u"B", u"C", u"D"}},
    {"utf16 pair kept, lone surrogates shown", "\xFF\xFE" + utf16(u"\U0001F600\xD800x\xDC00\r\n\xD83D", true),
        {u"\U0001F600\uFFFDx\uFFFD", u"\uFFFD"}},
    {"utf16 odd last byte", "\xFE\xFF" + utf16(u"\u3042", false) + "\x30", {u"\u3042\uFFFD"}},
    {"utf16 bom only", "\xFF\xFE", {}},
    {"utf16 line end at the end", "\xFF\xFE" + utf16(u"A\r\n\r\n", true), {u"A", u""}},
    {"utf16 nul shown as its stand-in", "\xFF\xFE" + utf16(std::u16string(u"a\0b", 3), true), {u"a\uFFFDb"}},
    {"utf16 characters whose bytes are cr and lf", "\xFF\xFE" + utf16(u"\u0A0D\u0D0A\n\u0D00", true),
        {u"\u0A0D\u0D0A", u"\u0D00"}},
    {"utf16le without bom", utf16(u"\u3042b\r\nc", true), {u"\u3042b", u"c"}},
    {"utf16be without bom nor line end", utf16(u"(^_^)", false), {u"(^_^)"}},
};

TEST(ListFile, ReadsLinesInEveryPieceSize)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t pieceSize : {1u, 2u, 3u, 7u, 1u << 20})
            EXPECT_EQ(readLines(c.bytes, pieceSize), c.lines) << "pieces of " << pieceSize;
    }
}

// A large file is read in pieces side by side, each checked and searched for its lines on its
// own: a border between two pieces at every place of each case (a CR LF, a character or a
// byte-order mark cut in two, a piece that holds nothing but the tail of a character) changes
// nothing.
TEST(ListFile, ReadsTheSameLinesSideBySideWhereverThePiecesMeet)
{
    std::vector<Case> cases = kCases;
    cases.push_back({"utf8 of every length between every line end",
                     "\xEF\xBB\xBF\xC3\xA9\r\n\xE3\x81\x82\r\r\n\xF0\x9F\x98\x80\n\n\rz\xC3\xA9\r",
                     {u"\u00E9", u"\u3042", u"", u"\U0001F600", u"", u"", u"z\u00E9"}});
    cases.push_back({"cp932 found in a later piece", "ab\r\n\xE3\x81\x82\r\n\x83\x5C\r\n\xE3\x81\x82",
                     {u"ab", u"\u7E3A\uFFFD", u"\u30BD", u"\u7E3A\uFFFD"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece)
            EXPECT_EQ(readLines(c.bytes, 1, kTrueSize, piece), c.lines) << "side by side in pieces of " << piece;
    }
}

TEST(ListFile, ReadsTheWholeFileWhateverSizeItTold)
{
    const std::string bytes = std::string(100000, 'x') + "\r\n\x83\x5C";
    for (const std::uint64_t told : {std::uint64_t{0}, std::uint64_t{10}, std::uint64_t{70000},
                                     std::uint64_t{bytes.size()}, std::uint64_t{3 * bytes.size()}}) {
        for (const std::size_t sideBySide : {std::size_t{0}, std::size_t{4096}, std::size_t{99999}}) {
            const auto lines = readLines(bytes, 4096, told, sideBySide);
            ASSERT_EQ(lines.size(), 2u) << "told " << told << ", side by side in " << sideBySide;
            EXPECT_EQ(lines[0].size(), 100000u);
            EXPECT_EQ(lines[1], u"\u30BD");
        }
    }
}

// A file that may have changed between its first bytes and the rest: told a size whose parity
// says it is no UTF-16 (or is), it is read for what it holds.
TEST(ListFile, ReadsUtf16WhateverSizeItTold)
{
    const std::u16string longLine(50000, u'x');
    const std::string bytes = utf16(longLine + u"\r\n\u30BD", true);
    for (const std::uint64_t told : {std::uint64_t{0}, std::uint64_t{10001}, std::uint64_t{70000},
                                     std::uint64_t{bytes.size()}, std::uint64_t{bytes.size() + 1}}) {
        for (const std::size_t sideBySide : {std::size_t{0}, std::size_t{4096}, std::size_t{9999}}) {
            EXPECT_EQ(readLines(bytes, 4096, told, sideBySide), (std::vector<std::u16string>{longLine, u"\u30BD"}))
                << "told " << told << ", side by side in " << sideBySide;
        }
    }
}

// A large UTF-16 file is searched for its lines in each piece as it is read, a step at a time:
// a line end at every place around the borders between steps (a CR LF across one, a lone CR or
// LF just before or after one) is found, in either byte order, with or without a mark.
TEST(ListFile, ReadsUtf16SideBySideWithLineEndsAtTheBordersOfItsReads)
{
    constexpr std::size_t kStepUnits = 65536; // the reads' steps, 128 KiB
    const std::u16string_view ends[] = {u"\r\n", u"\r", u"\n"};
    for (const bool marked : {true, false}) {
        // A first line end among the first bytes, where a file without a mark shows UTF-16.
        std::u16string text = u"ab\r\n";
        std::vector<std::u16string> lines{u"ab"};
        std::u16string line;
        const std::size_t mark = marked ? 1 : 0;
        for (std::size_t border = 1; border <= 24; ++border) {
            // The line end starts one unit before the border, at it, or one after.
            const auto& end = ends[border % 3];
            const std::size_t endAt = border * kStepUnits - mark - 1 + (border / 3) % 3;
            while (text.size() < endAt) {
                // Units whose bytes are CR and LF past the first lines, which tell UTF-16 by them.
                const std::size_t at = text.size();
                const auto unit = static_cast<char16_t>(at % 5 == 0 ? u'a'
                                                        : at > 4096 && at % 5 == 3 ? u'\u0A0D'
                                                                                   : u'\u3041' + at % 80);
                text += unit;
                line += unit;
            }
            text += end;
            lines.push_back(std::exchange(line, {}));
        }
        text += u"z";
        lines.push_back(u"z");
        for (const bool little : {true, false}) {
            SCOPED_TRACE(std::string(little ? "little" : "big") + "-endian, " + (marked ? "marked" : "unmarked"));
            const std::string bytes = (marked ? std::string(little ? "\xFF\xFE" : "\xFE\xFF") : "") + utf16(text, little);
            for (const std::size_t sideBySide : {std::size_t{0}, std::size_t{(1 << 20) + 3}, std::size_t{1} << 21})
                EXPECT_EQ(readLines(bytes, 1 << 20, kTrueSize, sideBySide), lines) << "side by side in " << sideBySide;
        }
    }
}

TEST(ListFile, ReadsLinesLongerThanTheBuffer)
{
    const std::string longLine(3 * (1 << 20) + 5, 'x');
    const std::string bytes = "a\r" + longLine + "\r\n" + longLine + "\n\x83\x5C";
    // Side by side too: pieces of a little more than a mebibyte, each read in steps, long lines
    // across pieces and steps.
    for (const auto& [pieceSize, sideBySide] : {std::pair<std::size_t, std::size_t>{4095, 0}, {1 << 20, 0},
                                                {1 << 22, 0}, {1, (1 << 20) + 7}}) {
        const auto lines = readLines(bytes, pieceSize, kTrueSize, sideBySide);
        ASSERT_EQ(lines.size(), 4u) << "pieces of " << pieceSize << ", side by side in " << sideBySide;
        EXPECT_EQ(lines[0], u"a");
        EXPECT_EQ(lines[1], std::u16string(longLine.size(), u'x'));
        EXPECT_EQ(lines[2], lines[1]);
        EXPECT_EQ(lines[3], u"\u30BD");
    }
}

TEST(ListFile, FindsInvalidUtf8FarIntoTheFile)
{
    // Valid UTF-8 for more than a buffer's worth, then one byte that only CP932 explains.
    std::string bytes;
    while (bytes.size() < 3 * (1 << 20))
        bytes += "\xE3\x81\x82\r\n";
    bytes += "\x83\x5C";
    for (const std::size_t sideBySide : {std::size_t{0}, std::size_t{1} << 20}) {
        const auto lines = readLines(bytes, 1 << 20, kTrueSize, sideBySide);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), u"\u7E3A\uFFFD");
        EXPECT_EQ(lines.back(), u"\u30BD");
    }
}

} // namespace
} // namespace zembrel::reader
