#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zembrel::text {

// Where the lines of some bytes start, followed by where the bytes end, and the byte each line
// starts with (a search looks at nothing else of most lines, and a million lines' bytes lie far
// apart in memory; these lie side by side). Kept in blocks that never move, so that finding a
// million lines copies nothing and never holds two copies; each block holds its offsets in four
// bytes apiece, from where its first line starts.
class LineStarts {
public:
    // The number of offsets: one more than the number of lines, or 0 for none found yet.
    std::size_t size() const noexcept { return size_; }
    std::uint64_t operator[](std::size_t index) const noexcept
    {
        const auto& block = blocks_[index >> kBlockBits];
        return block.base + block.offsets[index & (kBlockSize - 1)];
    }
    // The byte at offset index: CR or LF for an empty line and for the end.
    unsigned char first(std::size_t index) const noexcept
    {
        return blocks_[index >> kBlockBits].firsts[index & (kBlockSize - 1)];
    }
    // Offsets come in increasing order. Throws std::bad_alloc, and std::length_error where the
    // lines of one block span 4 GiB.
    void push_back(std::uint64_t offset, unsigned char first);

private:
    static constexpr std::size_t kBlockBits = 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    struct Block {
        std::uint64_t base;
        std::unique_ptr<std::uint32_t[]> offsets;
        std::unique_ptr<unsigned char[]> firsts;
    };
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

// Finds the lines of bytes: they end at CR LF, a lone CR or a lone LF, and a line end at the very
// end of bytes starts no further line, so empty bytes hold no line. In UTF-8 and the legacy code
// pages CR and LF never occur inside a character, so the lines are found in the bytes, before
// anything is decoded. Throws std::bad_alloc.
LineStarts findLineStarts(std::string_view bytes);

// The line that starts at start and runs up to next, the start of the line after it (or the end
// of bytes), without its line end.
std::string_view lineWithoutEnd(std::string_view bytes, std::size_t start, std::size_t next) noexcept;

} // namespace zembrel::text
