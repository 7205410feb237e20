#include "text/utf16.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "text/line_splitter.h"

namespace zembrel::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHigh(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The units of bytes in one byte order; an odd last byte is left to the caller.
class Units {
public:
    Units(std::string_view bytes, Utf16Order order) noexcept
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())), count_(bytes.size() / 2),
          little_(order == Utf16Order::Little)
    {
    }
    std::size_t size() const noexcept { return count_; }
    char32_t operator[](std::size_t index) const noexcept
    {
        const unsigned char* at = data_ + 2 * index;
        return little_ ? char32_t{at[0]} | char32_t{at[1]} << 8 : char32_t{at[0]} << 8 | char32_t{at[1]};
    }
    // Whether the four units from index on are all ASCII: most of an emoticon list is, and they
    // are then copied without a character's worth of tests each.
    bool fourAscii(std::size_t index) const noexcept
    {
        std::uint64_t eight;
        std::memcpy(&eight, data_ + 2 * index, sizeof eight);
        // Bits 7 to 15 of each unit, in whichever byte they lie.
        const std::uint64_t high = little_ ? 0xFF80FF80FF80FF80 : 0x80FF80FF80FF80FF;
        return (eight & high) == 0;
    }
    unsigned char lowByte(std::size_t index) const noexcept { return data_[2 * index + (little_ ? 0 : 1)]; }

private:
    const unsigned char* data_;
    std::size_t count_;
    bool little_;
};

std::size_t utf8Size(char32_t c) noexcept
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* put(char32_t c, char* out) noexcept
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Calls each(c) for every character of bytes, as utf8SizeOfUtf16 describes them, with runs of
// four ASCII units given to ascii(index) instead.
template <typename Ascii, typename Each>
void forEachCharacter(std::string_view bytes, Utf16Order order, const Ascii& ascii, const Each& each) noexcept
{
    const Units units(bytes, order);
    std::size_t i = 0;
    while (i < units.size()) {
        if (i + 4 <= units.size() && units.fourAscii(i)) {
            ascii(units, i);
            i += 4;
            continue;
        }
        const char32_t unit = units[i++];
        if (isHigh(unit) && i < units.size() && isLow(units[i])) {
            each(0x10000 + ((unit - 0xD800) << 10) + (units[i] - 0xDC00));
            ++i;
        } else if (isHigh(unit) || isLow(unit)) {
            each(kReplacement);
        } else {
            each(unit);
        }
    }
    if (bytes.size() % 2 != 0)
        each(kReplacement);
}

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

std::size_t utf8SizeOfUtf16(std::string_view bytes, Utf16Order order) noexcept
{
    std::size_t size = 0;
    forEachCharacter(
        bytes, order, [&size](const Units&, std::size_t) { size += 4; },
        [&size](char32_t c) { size += utf8Size(c); });
    return size;
}

char* utf16ToUtf8(std::string_view bytes, Utf16Order order, char* out) noexcept
{
    forEachCharacter(
        bytes, order,
        [&out](const Units& units, std::size_t index) {
            for (std::size_t k = 0; k < 4; ++k)
                *out++ = static_cast<char>(units.lowByte(index + k));
        },
        [&out](char32_t c) { out = put(c, out); });
    return out;
}

EntryStore utf16Entries(std::string_view bytes, Utf16Order order)
{
    const std::size_t size = utf8SizeOfUtf16(bytes, order);
    // A byte more than the text, so that an empty file still has a block.
    auto utf8 = std::make_unique_for_overwrite<char[]>(size + 1);
    utf16ToUtf8(bytes, order, utf8.get());
    const std::string_view text(utf8.get(), size);
    return EntryStore(std::move(utf8), text, nullptr);
}

} // namespace zembrel::text
