#include "text/line_splitter.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zembrel::text {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHigh = 0x8080808080808080u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

// Eight bytes with the first in the lowest bits, as a little-endian load gives them.
std::uint64_t load(const unsigned char* p) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native != std::endian::little) {
        word = 0;
        for (unsigned i = 0; i < 8; ++i)
            word |= std::uint64_t{p[i]} << (8 * i);
    }
    return word;
}

// CR and LF are both below 0x0E: a word without such a byte holds no line end. Cheap, and exact
// for "some byte is below", which is all it answers.
bool holdsLowByte(std::uint64_t word) noexcept
{
    return ((word - kOnes * 0x0E) & ~word & kHigh) != 0;
}

// The high bit of each byte of word that equals value, and no other bit.
std::uint64_t bytesEqual(std::uint64_t word, unsigned char value) noexcept
{
    const std::uint64_t x = word ^ (kOnes * value);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

} // namespace

void LineStarts::push_back(std::uint64_t offset, unsigned char first)
{
    if ((size_ & (kBlockSize - 1)) == 0) {
        // Uninitialised: the pages of the last block that no line reaches cost no memory.
        blocks_.push_back(Block{offset, std::make_unique_for_overwrite<std::uint32_t[]>(kBlockSize),
                                std::make_unique_for_overwrite<unsigned char[]>(kBlockSize)});
    }
    auto& block = blocks_.back();
    if (offset - block.base > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("lines too long to hold");
    block.offsets[size_ & (kBlockSize - 1)] = static_cast<std::uint32_t>(offset - block.base);
    block.firsts[size_ & (kBlockSize - 1)] = first;
    ++size_;
}

LineStarts findLineStarts(std::string_view bytes)
{
    // A line ends just past each LF, and just past each CR that no LF follows.
    LineStarts starts;
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // The byte a line starts with is next to the line end just found, so it costs no extra trip
    // to memory.
    const auto add = [&](std::size_t start) { starts.push_back(start, start < size ? begin[start] : '\n'); };
    add(0);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        const std::uint64_t word = load(begin + at);
        if (!holdsLowByte(word))
            continue;
        const std::uint64_t lf = bytesEqual(word, '\n');
        std::uint64_t nextLf = lf >> 8;
        if (at + 8 < size && begin[at + 8] == '\n')
            nextLf |= std::uint64_t{0x80} << 56;
        // Byte i of the word is bits 8i to 8i+7.
        std::uint64_t ends = lf | (bytesEqual(word, '\r') & ~nextLf);
        while (ends != 0) {
            add(at + static_cast<std::size_t>(std::countr_zero(ends)) / 8 + 1);
            ends &= ends - 1;
        }
    }
    for (; at < size; ++at) {
        const unsigned char byte = begin[at];
        if (byte == '\n' || (byte == '\r' && (at + 1 == size || begin[at + 1] != '\n')))
            add(at + 1);
    }
    if (starts[starts.size() - 1] != size)
        add(size);
    return starts;
}

std::string_view lineWithoutEnd(std::string_view bytes, std::size_t start, std::size_t next) noexcept
{
    // A line holds no CR or LF, so whatever of them ends the span is its line end.
    std::size_t end = next;
    if (end > start && bytes[end - 1] == '\n')
        --end;
    if (end > start && bytes[end - 1] == '\r')
        --end;
    return bytes.substr(start, end - start);
}

} // namespace zembrel::text
