#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zembrel::text {

// Where the lines of some bytes start, followed by where the bytes end, and the byte each line
// starts with (a search looks at nothing else of most lines, and a million lines' bytes lie far
// apart in memory; these lie side by side). Kept in blocks of 1,024 lines that never move, so
// that finding a million lines copies nothing and never holds two copies; each block holds its
// offsets from where its first line starts, in two bytes apiece where its lines all start
// within 64 KiB of that (short lines, as lists have), else in four.
class LineStarts {
public:
    // The number of offsets: one more than the number of lines, or 0 for none found yet.
    std::size_t size() const noexcept { return size_; }
    std::uint64_t operator[](std::size_t index) const noexcept
    {
        const auto& block = blocks_[index >> kBlockBits];
        const std::size_t at = index & (kBlockSize - 1);
        return block.base + (block.narrow != nullptr ? block.narrow[at] : block.wide[at]);
    }
    // The byte at offset index: CR or LF for an empty line and for the end.
    unsigned char first(std::size_t index) const noexcept
    {
        return blocks_[index >> kBlockBits].firsts[index & (kBlockSize - 1)];
    }
    // Offsets come in increasing order. Throws std::bad_alloc, and std::length_error where the
    // lines of one block span 4 GiB.
    void push_back(std::uint64_t offset, unsigned char first);
    // Moves the offsets of later, all above the last one here, to the end; later is left empty.
    // Its blocks are taken as they are where the last block here is full, else its lines go on
    // in the blocks here, each of later's blocks released once its lines are. Throws as push_back.
    void append(LineStarts&& later);

private:
    // Writes the lines found by the search straight into the last block.
    friend class LineStartsWriter;

    static constexpr std::size_t kBlockBits = 10;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    // Blocks are cut from slabs of this many: a million lines take a few large allocations,
    // which the system gives as they are touched, not thousands of small ones from each
    // reading thread's own heap.
    static constexpr std::size_t kSlabBlocks = 64;

    struct Block {
        std::uint64_t base;
        // One of the two holds the offsets.
        std::uint16_t* narrow;
        std::uint32_t* wide;
        unsigned char* firsts;
    };
    // A new block whose first line starts at base, at the end.
    void addBlock(std::uint64_t base);
    // Gives the block, whose first count offsets are set, four bytes for each offset.
    void widen(Block& block, std::size_t count);

    std::vector<Block> blocks_;
    std::size_t size_ = 0;
    // What the blocks' memory belongs to, and how many blocks the last slab has left.
    std::vector<std::unique_ptr<std::byte[]>> storage_;
    std::byte* slab_ = nullptr;
    std::size_t slabLeft_ = 0;
};

// Finds the lines of bytes: they end at CR LF, a lone CR or a lone LF, and a line end at the very
// end of bytes starts no further line, so empty bytes hold no line. In UTF-8 and the legacy code
// pages CR and LF never occur inside a character, so the lines are found in the bytes, before
// anything is decoded. Throws std::bad_alloc.
LineStarts findLineStarts(std::string_view bytes);

// The same in pieces, for a large input searched side by side: the lines that start inside
// bytes[begin, end) past its first byte, found without looking at any byte outside the piece
// (the others may still be being read). Throws std::bad_alloc.
LineStarts findLineStartsWithin(std::string_view bytes, std::size_t begin, std::size_t end);

// Goes on with within, what findLineStartsWithin(bytes, begin, from) found, once the bytes up to
// end are there too: then it holds what findLineStartsWithin(bytes, begin, end) finds, so that a
// large piece can be searched while it is read, a part at a time. Throws std::bad_alloc.
void findMoreLineStarts(std::string_view bytes, std::size_t begin, std::size_t from, std::size_t end,
                        LineStarts& within);

// One piece's part for joinLineStarts: where it begins, and what findLineStartsWithin found.
struct LinePiece {
    std::size_t begin = 0;
    LineStarts within;
};

// The line starts of bytes[first, bytes.size()) as findLineStarts gives them, counted from the
// start of bytes, where no CR or LF comes before first (a byte-order mark), from pieces that
// cover bytes in order from 0. Decides the starts at the borders between pieces, which the
// pieces themselves cannot see. Takes over the pieces' memory. Throws std::bad_alloc.
LineStarts joinLineStarts(std::string_view bytes, std::size_t first, std::span<LinePiece> pieces);

// The line that starts at start and runs up to next, the start of the line after it (or the end
// of bytes), without its line end.
std::string_view lineWithoutEnd(std::string_view bytes, std::size_t start, std::size_t next) noexcept;

} // namespace zembrel::text
