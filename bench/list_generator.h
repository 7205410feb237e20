#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zembrel::bench {

struct GeneratedList {
    std::uint64_t bytes = 0;
    std::size_t lines = 0;
    // To check that the entry box shows what the file holds.
    std::string lastLineUtf8;
};

// Writes lines of random kana, kanji and emoticons in CP932 with CR LF line ends, about 24
// characters a line; the same seed gives the same bytes on every machine. Throws
// std::runtime_error when the file cannot be written.
GeneratedList writeCp932List(const std::string& path, std::size_t lines, std::uint64_t seed);

} // namespace zembrel::bench
