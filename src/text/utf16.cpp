#include "text/utf16.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/surrogates.h"

namespace zembrel::text {

namespace {

using utf16::isHighSurrogate;
using utf16::isLowSurrogate;

char16_t unitAt(std::string_view text, std::size_t at, Utf16Order order) noexcept
{
    const auto first = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    return static_cast<char16_t>(order == Utf16Order::Little ? first | second << 8 : first << 8 | second);
}

// What a line's first unit is to a search by first byte: the ASCII character itself (CR or LF for
// an empty line), any other unit a byte that starts no ASCII character.
unsigned char firstByteOf(char16_t unit) noexcept
{
    return unit < 0x80 ? static_cast<unsigned char>(unit) : 0x80;
}

// Whether any of the eight bytes at data is a CR or an LF: most words of a list hold neither,
// and are passed over without a look at their units.
bool holdsLineEndByte(const char* data) noexcept
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    const auto hasZero = [](std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; };
    return hasZero(word ^ (kOnes * '\n')) || hasZero(word ^ (kOnes * '\r'));
}

// Sixteen bytes, eight units, at a time, as the compiler's vector extension gives them to any
// target, with no target switch in the source.
typedef std::uint16_t Units8 __attribute__((vector_size(16)));
typedef std::int16_t UnitMask8 __attribute__((vector_size(16)));

Units8 loadUnits(const char* p) noexcept
{
    Units8 units;
    std::memcpy(&units, p, sizeof units);
    return units;
}

Units8 splatUnit(std::uint16_t value) noexcept
{
    return Units8{} + value;
}

// Bit i for each unit i of mask that is set (all ones), on a little-endian machine: the high bit
// of each of four units gathered by a multiplication, whose partial products never meet.
std::uint64_t bitsOf(UnitMask8 mask) noexcept
{
    constexpr std::uint64_t kHighBits = 0x8000800080008000u;
    constexpr std::uint64_t kGather = 0x0000200040008001u;
    std::uint64_t words[2];
    std::memcpy(words, &mask, sizeof words);
    return (((words[0] & kHighBits) * kGather) >> 60) | ((((words[1] & kHighBits) * kGather) >> 60) << 4);
}

// Bit i for each of the 32 units at p that ends a line: an LF, or a CR that no LF follows; cr and
// lf as a load of the machine's order gives them. Looks at the unit after them too.
std::uint64_t unitLineEndBits(const char* p, std::uint16_t cr, std::uint16_t lf) noexcept
{
    std::uint64_t bits = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const Units8 current = loadUnits(p + 16 * k);
        const Units8 next = loadUnits(p + 16 * k + 2);
        const UnitMask8 ends = (current == splatUnit(lf)) | ((current == splatUnit(cr)) & (next != splatUnit(lf)));
        bits |= bitsOf(ends) << (8 * k);
    }
    return bits;
}

class Utf16Decoder final : public TextDecoder {
public:
    explicit Utf16Decoder(Utf16Order order) : order_(order) {}

    void decode(std::string_view bytes, std::u16string& out) const override
    {
        const std::size_t from = out.size();
        const std::size_t units = bytes.size() / 2;
        out.resize(from + units);
        for (std::size_t i = 0; i < units; ++i)
            out[from + i] = unitAt(bytes, 2 * i, order_);
        for (std::size_t i = from; i < out.size(); ++i) {
            if (isHighSurrogate(out[i]) && i + 1 < out.size() && isLowSurrogate(out[i + 1]))
                ++i;
            else if (isHighSurrogate(out[i]) || isLowSurrogate(out[i]))
                out[i] = u'\uFFFD';
        }
        if (bytes.size() % 2 != 0)
            out.push_back(u'\uFFFD');
    }

private:
    Utf16Order order_;
};

} // namespace

std::optional<Utf16Order> utf16ByteOrderMark(std::string_view bytes) noexcept
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16Order::Little;
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16Order::Big;
    return std::nullopt;
}

std::optional<Utf16Order> utf16Without(std::string_view start, std::size_t fileSize) noexcept
{
    if (fileSize % 2 != 0 || start.find('\0') == std::string_view::npos)
        return std::nullopt;
    // A start cut at an odd length leaves its last byte out: its pair is not there to judge by.
    start = start.substr(0, start.size() & ~std::size_t{1});
    for (const Utf16Order order : {Utf16Order::Little, Utf16Order::Big}) {
        const std::size_t low = order == Utf16Order::Little ? 0 : 1;
        bool paired = true;
        bool lineEnd = false;
        bool highZero = true;
        for (std::size_t i = 0; i < start.size() && paired; ++i) {
            const char byte = start[i];
            const bool isLowByte = i % 2 == low;
            const char other = start[i % 2 == 0 ? i + 1 : i - 1];
            if (!isLowByte && byte != '\0')
                highZero = false;
            if (byte == '\r' || byte == '\n') {
                paired = isLowByte && other == '\0';
                lineEnd = lineEnd || paired;
            }
        }
        if (paired && (lineEnd || highZero))
            return order;
    }
    return std::nullopt;
}

const TextDecoder& utf16Decoder(Utf16Order order) noexcept
{
    static const Utf16Decoder little(Utf16Order::Little);
    static const Utf16Decoder big(Utf16Order::Big);
    return order == Utf16Order::Little ? static_cast<const TextDecoder&>(little) : big;
}

LineStarts findUtf16LineStartsWithin(std::string_view text, Utf16Order order, std::size_t begin, std::size_t end)
{
    LineStarts starts;
    findMoreUtf16LineStarts(text, order, begin, end, starts);
    return starts;
}

void findMoreUtf16LineStarts(std::string_view text, Utf16Order order, std::size_t begin, std::size_t end,
                             LineStarts& starts)
{
    const std::size_t size = text.size() & ~std::size_t{1};
    end = std::min(end, size);
    std::size_t at = begin;
    const auto push = [&](std::size_t start) {
        starts.push_back(start, start < size ? firstByteOf(unitAt(text, start, order)) : '\n');
    };
    if constexpr (std::endian::native == std::endian::little) {
        // Most units of a list are neither, yet many a kana or kanji has a byte that is a CR or
        // an LF: units are compared, not bytes, 32 at a time.
        const bool little = order == Utf16Order::Little;
        const std::uint16_t cr = little ? 0x000D : 0x0D00;
        const std::uint16_t lf = little ? 0x000A : 0x0A00;
        for (; at + 64 <= end && at + 66 <= size; at += 64) {
            for (std::uint64_t bits = unitLineEndBits(text.data() + at, cr, lf); bits != 0; bits &= bits - 1)
                push(at + 2 * static_cast<std::size_t>(std::countr_zero(bits)) + 2);
        }
    }
    while (at < end) {
        if (at + 8 <= end && !holdsLineEndByte(text.data() + at)) {
            at += 8;
            continue;
        }
        const char16_t unit = unitAt(text, at, order);
        at += 2;
        if (unit == u'\n' || (unit == u'\r' && (at >= size || unitAt(text, at, order) != u'\n')))
            push(at);
    }
}

LineStarts joinUtf16LineStarts(std::string_view text, Utf16Order order, std::span<LineStarts> pieces)
{
    LineStarts starts;
    starts.push_back(0, text.size() >= 2 ? firstByteOf(unitAt(text, 0, order)) : '\n');
    for (LineStarts& piece : pieces)
        starts.append(std::move(piece));
    if (starts[starts.size() - 1] != text.size())
        starts.push_back(text.size(), '\n');
    return starts;
}

std::string_view utf16LineWithoutEnd(std::string_view text, Utf16Order order, std::size_t start,
                                     std::size_t next) noexcept
{
    std::size_t end = next;
    if (end >= start + 2 && (end - start) % 2 == 0 && unitAt(text, end - 2, order) == u'\n')
        end -= 2;
    if (end >= start + 2 && (end - start) % 2 == 0 && unitAt(text, end - 2, order) == u'\r')
        end -= 2;
    return text.substr(start, end - start);
}

} // namespace zembrel::text
