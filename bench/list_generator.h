#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zembrel::bench {

struct GeneratedList {
    std::uint64_t cp932Bytes = 0;
    std::uint64_t utf8Bytes = 0;
    std::size_t lines = 0;
    // To check that the entry box shows what the file holds.
    std::string lastLineUtf8;
};

// Writes the same lines twice, once in CP932 and once in UTF-8 (without a byte-order mark):
// emoticons, Japanese phrases and ASCII text mixed, 1 to 60 characters a line, about one line in
// 200,000 of 30,000 to 300,000 characters, and line ends mixed (CR LF mostly, some LF, a few
// lone CR; the last line ends too). The same seed gives the same bytes on every machine. Throws
// std::runtime_error when a file cannot be written.
GeneratedList writeLists(const std::string& cp932Path, const std::string& utf8Path, std::size_t lines,
                         std::uint64_t seed);

} // namespace zembrel::bench
