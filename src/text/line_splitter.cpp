#include "text/line_splitter.h"

#include <algorithm>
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

// Sixteen bytes at a time, as the compiler's vector extension gives them to any target, with no
// target switch in the source.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef signed char Mask16 __attribute__((vector_size(16)));

Bytes16 load16(const unsigned char* p) noexcept
{
    Bytes16 bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

Bytes16 splat(unsigned char value) noexcept
{
    return Bytes16{} + value;
}

// Bit i for each byte i of mask that is set (all ones), on a little-endian machine: the high bit
// of each of eight bytes gathered into one byte by a multiplication, whose partial products
// never meet.
std::uint64_t bitsOf(Mask16 mask) noexcept
{
    constexpr std::uint64_t kGather = 0x0002040810204081u;
    std::uint64_t words[2];
    std::memcpy(words, &mask, sizeof words);
    return (((words[0] & kHigh) * kGather) >> 56) | ((((words[1] & kHigh) * kGather) >> 56) << 8);
}

// Bit i for each of the 64 bytes at p that ends a line: an LF, or a CR that no LF follows. Looks
// at the byte after them too.
std::uint64_t lineEndBits(const unsigned char* p) noexcept
{
    std::uint64_t bits = 0;
    for (unsigned k = 0; k < 64; k += 16) {
        const Bytes16 current = load16(p + k);
        const Bytes16 next = load16(p + k + 1);
        const Mask16 ends = (current == splat('\n')) | ((current == splat('\r')) & (next != splat('\n')));
        bits |= bitsOf(ends) << k;
    }
    return bits;
}

} // namespace

void LineStarts::push_back(std::uint64_t offset, unsigned char first)
{
    const std::size_t at = size_ & (kBlockSize - 1);
    if (at == 0)
        addBlock(offset);
    auto& block = blocks_.back();
    const std::uint64_t relative = offset - block.base;
    if (block.narrow != nullptr && relative > std::numeric_limits<std::uint16_t>::max())
        widen(block, at);
    if (relative > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("lines too long to hold");
    if (block.narrow != nullptr)
        block.narrow[at] = static_cast<std::uint16_t>(relative);
    else
        block.wide[at] = static_cast<std::uint32_t>(relative);
    block.firsts[at] = first;
    ++size_;
}

void LineStarts::addBlock(std::uint64_t base)
{
    constexpr std::size_t kBlockBytes = kBlockSize * (sizeof(std::uint16_t) + 1);
    blocks_.reserve(blocks_.size() + 1);
    if (slabLeft_ == 0) {
        // Uninitialised: the pages that no line reaches cost no memory.
        storage_.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlabBlocks * kBlockBytes));
        slab_ = storage_.back().get();
        slabLeft_ = kSlabBlocks;
    }
    auto* const narrow = reinterpret_cast<std::uint16_t*>(slab_);
    auto* const firsts = reinterpret_cast<unsigned char*>(slab_ + kBlockSize * sizeof(std::uint16_t));
    slab_ += kBlockBytes;
    --slabLeft_;
    blocks_.push_back(Block{base, narrow, nullptr, firsts});
}

void LineStarts::widen(Block& block, std::size_t count)
{
    storage_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSize * sizeof(std::uint32_t)));
    auto* const wide = reinterpret_cast<std::uint32_t*>(storage_.back().get());
    std::copy(block.narrow, block.narrow + count, wide);
    block.wide = wide;
    block.narrow = nullptr;
}

// Appends line starts to a LineStarts with the last block's place held in locals: a million
// short lines cost a store each, not a look at the blocks each (a byte stored through a pointer
// may change anything, so the compiler would read them again after every line). Its work is in
// starts once it is gone.
class LineStartsWriter {
public:
    explicit LineStartsWriter(LineStarts& starts) noexcept : starts_(starts) { take(); }
    ~LineStartsWriter() { starts_.size_ += written_; }
    LineStartsWriter(const LineStartsWriter&) = delete;
    LineStartsWriter& operator=(const LineStartsWriter&) = delete;

    void add(std::uint64_t offset, unsigned char first)
    {
        if (written_ == room_ || offset - base_ > limit_) {
            // A new block, a wider one, or the error.
            starts_.size_ += written_;
            written_ = 0;
            starts_.push_back(offset, first);
            take();
            return;
        }
        const auto relative = static_cast<std::uint32_t>(offset - base_);
        if (narrow_ != nullptr)
            narrow_[written_] = static_cast<std::uint16_t>(relative);
        else
            wide_[written_] = relative;
        firsts_[written_] = first;
        ++written_;
    }

    // Adds a line start at from + i for each bit i of bits, with the byte of data it starts with.
    // Where the block has room to spare, eight at a time without a test for each: short lines
    // put a line end in most blocks of bytes, and a branch on each would guess wrong half the
    // time. The slots past the last start are written too, and overwritten by the next.
    void addEach(std::size_t from, std::uint64_t bits, const unsigned char* data)
    {
        if (room_ - written_ < 64 + kBatch || from + 64 - base_ > limit_) {
            for (; bits != 0; bits &= bits - 1) {
                const std::size_t start = from + static_cast<std::size_t>(std::countr_zero(bits));
                add(start, data[start]);
            }
            return;
        }
        const auto count = static_cast<std::size_t>(std::popcount(bits));
        const auto relative = static_cast<std::uint32_t>(from - base_);
        if (narrow_ != nullptr)
            writeEach(narrow_ + written_, firsts_ + written_, count, relative, bits, data + from);
        else
            writeEach(wide_ + written_, firsts_ + written_, count, relative, bits, data + from);
        written_ += count;
    }

private:
    static constexpr std::size_t kBatch = 8;

    template <typename Offset>
    static void writeEach(Offset* offsets, unsigned char* firsts, std::size_t count, std::uint32_t relative,
                          std::uint64_t bits, const unsigned char* data) noexcept
    {
        for (std::size_t k = 0; k < count; k += kBatch) {
            for (std::size_t j = 0; j < kBatch; ++j) {
                // Past the last bit, 0: a slot written for nothing, from a byte inside the block.
                const auto i = static_cast<unsigned>(std::countr_zero(bits)) & 63U;
                offsets[k + j] = static_cast<Offset>(relative + i);
                firsts[k + j] = data[i];
                bits &= bits - 1;
            }
        }
    }

    // The room left in the last block.
    void take() noexcept
    {
        const std::size_t at = starts_.size_ & (LineStarts::kBlockSize - 1);
        if (at == 0) {
            room_ = 0; // the next line starts a block of its own
            return;
        }
        auto& block = starts_.blocks_.back();
        base_ = block.base;
        narrow_ = block.narrow != nullptr ? block.narrow + at : nullptr;
        wide_ = block.wide != nullptr ? block.wide + at : nullptr;
        limit_ = block.narrow != nullptr ? std::numeric_limits<std::uint16_t>::max() : std::numeric_limits<std::uint32_t>::max();
        firsts_ = block.firsts + at;
        room_ = LineStarts::kBlockSize - at;
    }

    LineStarts& starts_;
    std::uint64_t base_ = 0;
    std::uint64_t limit_ = 0;
    std::uint16_t* narrow_ = nullptr;
    std::uint32_t* wide_ = nullptr;
    unsigned char* firsts_ = nullptr;
    std::size_t room_ = 0;
    std::size_t written_ = 0;
};

void LineStarts::append(LineStarts&& later)
{
    const std::size_t filled = size_ & (kBlockSize - 1);
    blocks_.reserve(blocks_.size() + later.blocks_.size());
    if (filled == 0) {
        // Where this one ends a block, later's blocks fit as they are.
        for (Block& block : later.blocks_)
            blocks_.push_back(std::move(block));
        size_ += later.size_;
    } else {
        // Otherwise later's first lines fill the last block here, and each of later's blocks
        // moves down by as many, counted from its new first line, and gives as many to the block
        // before it. Nothing new is allocated (but for a block whose offsets no longer fit in two
        // bytes): a million lines joined from pieces touch no fresh page.
        const std::size_t room = kBlockSize - filled;
        for (std::size_t k = 0; k < later.blocks_.size(); ++k) {
            Block& block = later.blocks_[k];
            const std::size_t count = std::min(kBlockSize, later.size_ - k * kBlockSize);
            const auto offsetAt = [&block](std::size_t at) -> std::uint64_t {
                return block.base + (block.narrow != nullptr ? block.narrow[at] : block.wide[at]);
            };
            const std::size_t given = std::min(room, count);
            Block& last = blocks_.back();
            if (last.narrow != nullptr && block.narrow != nullptr &&
                offsetAt(given - 1) - last.base <= std::numeric_limits<std::uint16_t>::max()) {
                // As it mostly is: the lines given fit the block before as they are, shifted.
                const auto shift = static_cast<std::uint16_t>(block.base - last.base);
                for (std::size_t at = 0; at < given; ++at)
                    last.narrow[filled + at] = static_cast<std::uint16_t>(block.narrow[at] + shift);
                std::memcpy(last.firsts + filled, block.firsts, given);
                size_ += given;
            } else {
                LineStartsWriter writer(*this);
                for (std::size_t at = 0; at < given; ++at)
                    writer.add(offsetAt(at), block.firsts[at]);
            }
            if (count <= room)
                break; // the last block, whose lines all went to the one before
            const std::size_t kept = count - room;
            const std::uint64_t base = offsetAt(room);
            // Each slot is read before it is written: the lines move down, and lie no farther
            // from the block's new first line than from its old one.
            const auto shift = static_cast<std::uint32_t>(base - block.base);
            if (block.narrow != nullptr) {
                for (std::size_t at = 0; at < kept; ++at)
                    block.narrow[at] = static_cast<std::uint16_t>(block.narrow[room + at] - shift);
            } else {
                for (std::size_t at = 0; at < kept; ++at)
                    block.wide[at] = block.wide[room + at] - shift;
            }
            std::memmove(block.firsts, block.firsts + room, kept);
            block.base = base;
            blocks_.push_back(std::move(block));
            size_ += kept;
        }
    }
    // The slabs of later's blocks go with them, those of blocks whose lines all went to the block
    // before too.
    storage_.reserve(storage_.size() + later.storage_.size());
    for (auto& slab : later.storage_)
        storage_.push_back(std::move(slab));
    if (slabLeft_ == 0) {
        slab_ = later.slab_;
        slabLeft_ = later.slabLeft_;
    }
    later.blocks_.clear();
    later.storage_.clear();
    later.slab_ = nullptr;
    later.slabLeft_ = 0;
    later.size_ = 0;
}

namespace {

// Adds to starts the start of each line that begins in bytes[begin, end) past begin, reading
// nothing outside it: the line ends that only the byte at end could confirm (a CR there) are
// left to the caller.
void addStartsWithin(std::string_view bytes, std::size_t begin, std::size_t end, LineStarts& starts)
{
    // A line ends just past each LF, and just past each CR that no LF follows. The byte a line
    // starts with is next to the line end just found, so it costs no extra trip to memory.
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    LineStartsWriter writer(starts);
    const auto add = [&](std::size_t start) { writer.add(start, data[start]); };
    std::size_t at = begin;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 64 < end; at += 64) {
            if (const std::uint64_t bits = lineEndBits(data + at); bits != 0)
                writer.addEach(at + 1, bits, data);
        }
    }
    for (; at + 8 < end; at += 8) {
        const std::uint64_t word = load(data + at);
        if (!holdsLowByte(word))
            continue;
        const std::uint64_t lf = bytesEqual(word, '\n');
        std::uint64_t nextLf = lf >> 8;
        if (data[at + 8] == '\n')
            nextLf |= std::uint64_t{0x80} << 56;
        // Byte i of the word is bits 8i to 8i+7; the line after a line end in the last byte
        // starts at at + 8, inside the piece.
        std::uint64_t ends = lf | (bytesEqual(word, '\r') & ~nextLf);
        while (ends != 0) {
            add(at + static_cast<std::size_t>(std::countr_zero(ends)) / 8 + 1);
            ends &= ends - 1;
        }
    }
    for (; at + 1 < end; ++at) {
        const unsigned char byte = data[at];
        if (byte == '\n' || (byte == '\r' && data[at + 1] != '\n'))
            add(at + 1);
    }
}

// Whether a line starts at at, 0 < at < bytes.size(): just past an LF, or past a CR that no LF
// follows.
bool startsLine(std::string_view bytes, std::size_t at) noexcept
{
    return bytes[at - 1] == '\n' || (bytes[at - 1] == '\r' && bytes[at] != '\n');
}

} // namespace

LineStarts findLineStartsWithin(std::string_view bytes, std::size_t begin, std::size_t end)
{
    LineStarts starts;
    addStartsWithin(bytes, begin, end, starts);
    return starts;
}

void findMoreLineStarts(std::string_view bytes, std::size_t begin, std::size_t from, std::size_t end,
                        LineStarts& within)
{
    if (from > begin && from < end && startsLine(bytes, from))
        within.push_back(from, static_cast<unsigned char>(bytes[from]));
    addStartsWithin(bytes, from, end, within);
}

LineStarts joinLineStarts(std::string_view bytes, std::size_t first, std::span<LinePiece> pieces)
{
    const std::size_t size = bytes.size();
    LineStarts starts;
    // The first line, even an empty one at the very end; the end, as the offset after the last
    // line, unless a line end at the very end put it there already.
    const auto firstByte = [&](std::size_t at) -> unsigned char {
        return at < size ? static_cast<unsigned char>(bytes[at]) : '\n';
    };
    starts.push_back(first, firstByte(first));
    for (LinePiece& piece : pieces) {
        // An empty piece has the border of the next one.
        if (piece.begin > starts[starts.size() - 1] && piece.begin < size && startsLine(bytes, piece.begin))
            starts.push_back(piece.begin, firstByte(piece.begin));
        starts.append(std::move(piece.within));
    }
    if (starts[starts.size() - 1] != size)
        starts.push_back(size, '\n');
    return starts;
}

LineStarts findLineStarts(std::string_view bytes)
{
    LinePiece whole{0, findLineStartsWithin(bytes, 0, bytes.size())};
    return joinLineStarts(bytes, 0, std::span(&whole, 1));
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
