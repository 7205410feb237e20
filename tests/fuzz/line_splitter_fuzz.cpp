// Finding the lines of a file's bytes, against a plain split: CR LF, lone CR and lone LF end a
// line, and a line end at the very end starts no further line. The same search in pieces that
// are joined (a large file's, side by side) must find the same starts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "reference.h"
#include "text/line_splitter.h"

using namespace zembrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes mostly from a small alphabet rich in line ends.
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        static constexpr char kBytes[] = {'\r', '\n', 'a', '\r', '\n', '\0', '\x83', '\xE3'};
        bytes.push_back(data[i] < 0x80 ? kBytes[data[i] % sizeof kBytes] : static_cast<char>(data[i]));
    }
    const text::LineStarts starts = text::findLineStarts(bytes);
    const auto expected = fuzz::referenceSplit(bytes);
    const std::size_t lines = starts.size() == 0 ? 0 : starts.size() - 1;
    fuzz::check(lines == expected.size(), "the number of lines differs");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto line = text::lineWithoutEnd(bytes, starts[i], starts[i + 1]);
        fuzz::check(line == expected[i], "a line differs");
    }

    // Pieces of 1 to 16 bytes, as the first byte says.
    const std::size_t piece = size == 0 ? 1 : data[0] % 16 + 1;
    std::vector<text::LinePiece> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        pieces.push_back({at, text::findLineStartsWithin(bytes, at, std::min(bytes.size(), at + piece))});
    // And one piece searched a part at a time, as it is read.
    std::vector<text::LinePiece> grown(1);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        text::findMoreLineStarts(bytes, 0, at, std::min(bytes.size(), at + piece), grown[0].within);
    for (auto* parts : {&pieces, &grown}) {
        const text::LineStarts joined = text::joinLineStarts(bytes, 0, *parts);
        fuzz::check(joined.size() == starts.size(), "the pieces joined find another number of lines");
        for (std::size_t i = 0; i < starts.size(); ++i) {
            fuzz::check(joined[i] == starts[i], "the pieces joined find another line start");
            fuzz::check(joined.first(i) == starts.first(i), "the pieces joined keep another first byte");
        }
    }
    return 0;
}
