#include "text/line_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace zembrel::text {
namespace {

std::vector<std::string> split(std::string_view bytes)
{
    const auto starts = findLineStarts(bytes);
    EXPECT_NE(starts.size(), 0u);
    EXPECT_EQ(starts[starts.size() - 1], bytes.size());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        lines.emplace_back(lineWithoutEnd(bytes, starts[i], starts[i + 1]));
    return lines;
}

struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<std::string> emptyLinesThen(std::size_t count, const std::string& last)
{
    std::vector<std::string> lines(count);
    lines.push_back(last);
    return lines;
}

const std::vector<SplitCase> kSplit = {
    {"empty", "", {}},
    {"crlf only", "\r\n", {""}},
    {"lone cr", "\r", {""}},
    {"lone lf", "\n", {""}},
    {"ended", "A\r\nB\r\nC\r\n", {"A", "B", "C"}},
    {"unended", "A\r\nB\r\nC", {"A", "B", "C"}},
    {"cr cr", "A\r\rB", {"A", "", "B"}},
    {"lf cr", "A\n\rB", {"A", "", "B"}},
    {"lf lf", "A\n\nB\r", {"A", "", "B"}},
    {"cr cr lf lf", "\r\r\n\n", {"", "", ""}},
    {"long line", "0123456789abcdef\tghij\r\nk", {"0123456789abcdef\tghij", "k"}},
    {"bytes that only look like line ends", "\x8D\x8A\x0E\x0B\x0C\x09\xE3\x80\x8D\xFF",
        {"\x8D\x8A\x0E\x0B\x0C\x09\xE3\x80\x8D\xFF"}},
    {"nul", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    {"a block of line ends only", std::string(40, '\n') + std::string(40, '\r') + std::string(20, '\n') + "\r\nA",
        emptyLinesThen(100, "A")},
};

TEST(LineStarts, SplitsAtCrLfLoneCrAndLoneLf)
{
    for (const auto& c : kSplit)
        EXPECT_EQ(split(c.bytes), c.lines) << c.name;
}

// The search looks at blocks of 64 bytes at a time, then of 8, then at single bytes: every line
// end, CR LF and CR LF cut by a block edge included, must be found wherever it falls.
TEST(LineStarts, FindsLineEndsAtEveryOffsetOfABlock)
{
    for (const std::string_view end : {"\n", "\r", "\r\n"}) {
        for (std::size_t offset = 0; offset < 140; ++offset) {
            const std::string first(offset, 'x');
            const std::string second(37, '\x82');
            const std::string bytes = first + std::string(end) + second + std::string(end) + "z";
            EXPECT_EQ(split(bytes), (std::vector<std::string>{first, second, "z"}))
                << "offset " << offset << ", end " << end.size();
        }
    }
}

// The offsets that starts holds, in order.
std::vector<std::uint64_t> offsets(const LineStarts& starts)
{
    std::vector<std::uint64_t> all;
    for (std::size_t i = 0; i < starts.size(); ++i)
        all.push_back(starts[i]);
    return all;
}

// The line starts of bytes from first on, searched in pieces that meet at borders and joined.
LineStarts joinedAt(std::string_view bytes, std::size_t first, const std::vector<std::size_t>& borders)
{
    std::vector<LinePiece> pieces;
    std::size_t from = 0;
    for (const std::size_t border : borders) {
        pieces.push_back({from, findLineStartsWithin(bytes, from, border)});
        from = border;
    }
    pieces.push_back({from, findLineStartsWithin(bytes, from, bytes.size())});
    return joinLineStarts(bytes, first, pieces);
}

// Pieces searched on their own and joined find what the whole search finds, with their borders
// anywhere: inside a CR LF, just after a CR or an LF, around an empty piece.
TEST(LineStarts, PiecesJoinedFindTheSameLinesWhereverTheyMeet)
{
    std::vector<SplitCase> cases = kSplit;
    cases.push_back({"every end twice", "\r\n\r\nA\r\rB\n\nC\r\n\rD\n\r\n", {}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = offsets(findLineStarts(c.bytes));
        for (std::size_t first = 0; first <= c.bytes.size(); ++first) {
            EXPECT_EQ(offsets(joinedAt(c.bytes, 0, {first})), whole) << "border at " << first;
            for (std::size_t second = first; second <= c.bytes.size(); ++second)
                EXPECT_EQ(offsets(joinedAt(c.bytes, 0, {first, second})), whole)
                    << "borders at " << first << " and " << second;
        }
    }
}

// A piece searched a part at a time, as it is read, finds what it finds at once, whichever part
// ends where.
TEST(LineStarts, PiecesSearchedAPartAtATimeFindTheSameLines)
{
    std::vector<SplitCase> cases = kSplit;
    cases.push_back({"every end twice", "\r\n\r\nA\r\rB\n\nC\r\n\rD\n\r\n", {}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string_view bytes = c.bytes;
        const auto whole = offsets(findLineStarts(bytes));
        for (std::size_t border = 0; border <= bytes.size(); ++border) {
            for (std::size_t part = 0; part <= bytes.size(); ++part) {
                const std::size_t firstPart = std::min(part, border);
                const std::size_t secondPart = std::max(part, border);
                std::vector<LinePiece> pieces;
                pieces.push_back({0, findLineStartsWithin(bytes, 0, firstPart)});
                pieces.push_back({border, findLineStartsWithin(bytes, border, secondPart)});
                findMoreLineStarts(bytes, 0, firstPart, border, pieces[0].within);
                findMoreLineStarts(bytes, border, secondPart, bytes.size(), pieces[1].within);
                EXPECT_EQ(offsets(joinLineStarts(bytes, 0, pieces)), whole)
                    << "border at " << border << ", parts ending at " << part;
            }
        }
    }
}

// Past a byte-order mark the first line starts after it, whatever the pieces.
TEST(LineStarts, PiecesJoinedStartTheFirstLineWhereTheyAreTold)
{
    const std::string bytes = "\xEF\xBB\xBF" "A\r\nB";
    const std::vector<std::uint64_t> expected{3, 6, 7};
    for (std::size_t border = 0; border <= bytes.size(); ++border)
        EXPECT_EQ(offsets(joinedAt(bytes, 3, {border})), expected) << "border at " << border;
    EXPECT_EQ(offsets(joinedAt("\xEF\xBB\xBF", 3, {1})), (std::vector<std::uint64_t>{3}));
}

// A search in pieces of a million lines: blocks of lines joined where they fit as they are and
// where they do not, the byte each line starts with kept with its offset.
TEST(LineStarts, AppendKeepsEveryOffsetAcrossBlocks)
{
    // Counts before and after: where later's blocks fit as they are, where later's lines go on
    // in the blocks here, across one block or many, and where later fits in the last block here.
    const std::pair<std::size_t, std::size_t> counts[] = {{0, 70000},     {1, 150000},    {1024, 150000},
                                                          {1025, 150000}, {65537, 3000},  {3000, 2048},
                                                          {5, 10},        {1020, 10},     {1018, 6}};
    // Short lines, whose blocks hold two bytes an offset; and now and then a line of 70,000
    // bytes, whose block needs four, before the join or after it.
    const auto offsetOf = [](std::size_t i, bool longLines) -> std::uint64_t {
        return 5 * i + (i % 5) + (longLines ? 70000 * (i / 2900) : 0);
    };
    for (const auto& [firstCount, laterCount] : counts) {
        for (const bool longLines : {false, true}) {
            LineStarts starts;
            LineStarts later;
            std::vector<std::uint64_t> expected;
            for (std::size_t i = 0; i < firstCount + laterCount; ++i) {
                const std::uint64_t offset = offsetOf(i, longLines);
                (i < firstCount ? starts : later).push_back(offset, static_cast<unsigned char>(i));
                expected.push_back(offset);
            }
            starts.append(std::move(later));
            EXPECT_EQ(later.size(), 0u);
            ASSERT_EQ(offsets(starts), expected) << firstCount << " and " << laterCount << (longLines ? ", long lines" : "");
            for (std::size_t i = 0; i < starts.size(); ++i)
                ASSERT_EQ(starts.first(i), static_cast<unsigned char>(i)) << i;
            // Lines pushed after the join go on where it ended.
            starts.push_back(expected.back() + 100, 'z');
            ASSERT_EQ(starts[starts.size() - 1], expected.back() + 100);
        }
    }
}

// The search writes its lines into the last block until it is full, or until a line ends too far
// from the block's first for two bytes: more lines than a block holds, found at once and a part at a time with parts that end anywhere in a block, give every
// offset and first byte that a byte by byte search gives.
TEST(LineStarts, FindsTheLinesOfManyBlocksWithTheirFirstBytes)
{
    std::string bytes;
    const char* const ends[] = {"\n", "\r", "\r\n"};
    for (std::size_t i = 0; bytes.size() < 1'000'000; ++i) {
        // Now and then a line of 70,000 bytes in the middle of a block of short ones.
        bytes.append(i % 40000 == 39000 ? 70000 : i % 7, static_cast<char>('a' + i % 26));
        bytes += ends[i % 3];
    }
    std::vector<std::uint64_t> expected{0};
    std::vector<unsigned char> firsts{static_cast<unsigned char>(bytes[0])};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const bool end = bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'));
        if (end && at + 1 < bytes.size()) {
            expected.push_back(at + 1);
            firsts.push_back(static_cast<unsigned char>(bytes[at + 1]));
        }
    }
    expected.push_back(bytes.size());
    firsts.push_back('\n');
    ASSERT_GT(expected.size(), 100u * 1024);
    const auto check = [&](const LineStarts& starts, const char* how) {
        ASSERT_EQ(offsets(starts), expected) << how;
        for (std::size_t i = 0; i < starts.size(); ++i)
            ASSERT_EQ(starts.first(i), firsts[i]) << how << ", line " << i;
    };
    check(findLineStarts(bytes), "at once");
    for (const std::size_t part : {std::size_t{1}, std::size_t{4093}, std::size_t{131072}, std::size_t{400001}}) {
        LinePiece piece{0, findLineStartsWithin(bytes, 0, std::min(part, bytes.size()))};
        for (std::size_t at = part; at < bytes.size(); at += part)
            findMoreLineStarts(bytes, 0, at, std::min(at + part, bytes.size()), piece.within);
        check(joinLineStarts(bytes, 0, std::span(&piece, 1)), "a part at a time");
    }
}

TEST(LineStarts, AppendRefusesLinesOfOneBlockSpanning4GiB)
{
    LineStarts starts;
    starts.push_back(0, 'a');
    LineStarts later;
    later.push_back(std::uint64_t{5} << 30, 'b');
    EXPECT_THROW(starts.append(std::move(later)), std::length_error);
}

} // namespace
} // namespace zembrel::text
