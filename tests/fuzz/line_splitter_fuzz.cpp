// Finding the lines of a file's bytes, against a plain split: CR LF, lone CR and lone LF end a
// line, and a line end at the very end starts no further line.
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
    return 0;
}
