#include "text/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zembrel::text {
namespace {

struct SplitCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
};

const std::vector<SplitCase> kSplit = {
    {"empty", u"", {}},
    {"crlf only", u"\r\n", {u""}},
    {"lone cr", u"\r", {u""}},
    {"lone lf", u"\n", {u""}},
    {"ended", u"A\r\nB\r\nC\r\n", {u"A", u"B", u"C"}},
    {"unended", u"A\r\nB\r\nC", {u"A", u"B", u"C"}},
    {"cr cr", u"A\r\rB", {u"A", u"", u"B"}},
    {"lf cr", u"A\n\rB", {u"A", u"", u"B"}},
    {"lf lf", u"A\n\nB\r", {u"A", u"", u"B"}},
    {"cr cr lf lf", u"\r\r\n\n", {u"", u"", u""}},
    {"long line", u"0123456789abcdef\tghij\r\nk", {u"0123456789abcdef\tghij", u"k"}},
    {"units that only look like line ends", u"\u010D\u0D0A\u0A0D\u0D00\u000E\u000B",
        {u"\u010D\u0D0A\u0A0D\u0D00\u000E\u000B"}},
    {"nul", std::u16string(u"a\0b\nc", 5), {std::u16string(u"a\0b", 3), u"c"}},
};

// Feeds text in pieces of about pieceSize units, each but the final one cut just past a line end
// as the list file cuts them: a piece without one grows until it has one.
std::vector<std::u16string> split(std::u16string_view text, std::size_t pieceSize)
{
    const auto cutAt = [](std::u16string_view piece) {
        const auto last = piece.find_last_of(u"\r\n");
        return last == std::u16string_view::npos ? 0 : last + 1;
    };
    std::vector<std::u16string> lines;
    LineSplitter splitter;
    std::size_t start = 0;
    bool final = false;
    while (!final) {
        std::size_t end = start;
        for (;;) {
            end = std::min(end + pieceSize, text.size());
            final = end == text.size();
            const auto cut = cutAt(text.substr(start, end - start));
            if (final)
                break;
            if (cut != 0) {
                end = start + cut;
                break;
            }
        }
        const std::u16string piece(text.substr(start, end - start));
        splitter.setPiece(piece, final);
        std::u16string_view line;
        while (splitter.next(line))
            lines.emplace_back(line);
        start = end;
    }
    return lines;
}

TEST(LineSplitter, SplitsAtEveryPieceBoundary)
{
    for (const auto& c : kSplit) {
        SCOPED_TRACE(c.name);
        for (const std::size_t pieceSize : {1u, 2u, 3u, 5u, 1000u})
            EXPECT_EQ(split(c.text, pieceSize), c.lines) << "pieces of " << pieceSize;
    }
}

TEST(LineSplitter, CrLfAcrossEmptyPieceIsOneLineEnd)
{
    LineSplitter splitter;
    std::u16string_view line;
    splitter.setPiece(u"A\r", false);
    ASSERT_TRUE(splitter.next(line));
    EXPECT_EQ(line, u"A");
    EXPECT_FALSE(splitter.next(line));
    splitter.setPiece(u"", false);
    EXPECT_FALSE(splitter.next(line));
    splitter.setPiece(u"\nB", true);
    ASSERT_TRUE(splitter.next(line));
    EXPECT_EQ(line, u"B");
    EXPECT_FALSE(splitter.next(line));
}

TEST(EndOfLastLine, FindsTheLastCrOrLfByte)
{
    const struct {
        std::string bytes;
        std::size_t end;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\n", 2},
        {"a\rb", 2},
        {"\n" + std::string(20, 'a'), 1},
        {"x\r\n" + std::string(9, '\t'), 3},
        {std::string(12, '\t'), 0},
        {"\x8D\x8A\x8D\x8A\x8D\x8A\x8D\x8A\x8D", 0},
        {"a\nb\r\x0E\x0B\x0C\x0E\x0B\x0C\x0E\x0B", 4},
        {std::string(17, 'z') + "\r" + std::string(16, 'z'), 18},
    };
    for (const auto& c : cases)
        EXPECT_EQ(endOfLastLine(c.bytes), c.end) << testing::PrintToString(c.bytes);
}

} // namespace
} // namespace zembrel::text
