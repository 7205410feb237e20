#include "text/line_splitter.h"

#include <gtest/gtest.h>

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
};

TEST(LineStarts, SplitsAtCrLfLoneCrAndLoneLf)
{
    for (const auto& c : kSplit)
        EXPECT_EQ(split(c.bytes), c.lines) << c.name;
}

// The search skips blocks of 16 bytes at a time: every line end, CR LF and CR LF cut by a block
// edge included, must be found wherever it falls.
TEST(LineStarts, FindsLineEndsAtEveryOffsetOfABlock)
{
    for (const std::string_view end : {"\n", "\r", "\r\n"}) {
        for (std::size_t offset = 0; offset < 40; ++offset) {
            const std::string first(offset, 'x');
            const std::string second(37, '\x82');
            const std::string bytes = first + std::string(end) + second + std::string(end) + "z";
            EXPECT_EQ(split(bytes), (std::vector<std::string>{first, second, "z"}))
                << "offset " << offset << ", end " << end.size();
        }
    }
}

} // namespace
} // namespace zembrel::text
