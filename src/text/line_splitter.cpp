#include "text/line_splitter.h"

#include <cstdint>
#include <cstring>

namespace zembrel::text {

namespace {

// CR and LF are the only line ends, and both are below 0x0E; a word holding no unit (or byte)
// below that can be skipped whole. The test is exact for "any lane below", which is all it
// answers; the lanes themselves are looked at one by one afterwards.
constexpr std::uint64_t kUnitOnes = 0x0001000100010001u;
constexpr std::uint64_t kUnitHigh = 0x8000800080008000u;
constexpr std::uint64_t kByteOnes = 0x0101010101010101u;
constexpr std::uint64_t kByteHigh = 0x8080808080808080u;
constexpr std::uint64_t kLimit = 0x0E;

constexpr bool isLineEnd(unsigned c) noexcept { return c == 0x0D || c == 0x0A; }

std::size_t findLineEnd(std::u16string_view text, std::size_t from) noexcept
{
    const char16_t* const begin = text.data();
    const char16_t* p = begin + from;
    const char16_t* const end = begin + text.size();
    while (end - p >= 4) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (((word - kUnitOnes * kLimit) & ~word & kUnitHigh) != 0)
            break;
        p += 4;
    }
    for (; p != end; ++p) {
        if (isLineEnd(*p))
            return static_cast<std::size_t>(p - begin);
    }
    return text.size();
}

} // namespace

void LineSplitter::setPiece(std::u16string_view piece, bool final) noexcept
{
    piece_ = piece;
    pos_ = 0;
    final_ = final;
    if (crPending_ && !piece.empty()) {
        if (piece.front() == u'\n')
            pos_ = 1;
        crPending_ = false;
    }
}

bool LineSplitter::next(std::u16string_view& line) noexcept
{
    const std::size_t size = piece_.size();
    if (pos_ >= size)
        return false;
    const std::size_t end = findLineEnd(piece_, pos_);
    if (end == size) {
        if (!final_)
            return false;
        line = piece_.substr(pos_);
        pos_ = size;
        return true;
    }
    line = piece_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (piece_[end] == u'\r') {
        if (pos_ == size)
            crPending_ = !final_;
        else if (piece_[pos_] == u'\n')
            ++pos_;
    }
    return true;
}

std::size_t endOfLastLine(std::string_view bytes) noexcept
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* p = begin + bytes.size();
    while (p != begin) {
        while (p - begin >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p - 8, sizeof word);
            if (((word - kByteOnes * kLimit) & ~word & kByteHigh) != 0)
                break;
            p -= 8;
        }
        const auto* const stop = p - begin >= 8 ? p - 8 : begin;
        for (; p != stop; --p) {
            if (isLineEnd(p[-1]))
                return static_cast<std::size_t>(p - begin);
        }
    }
    return 0;
}

} // namespace zembrel::text
