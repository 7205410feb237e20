#include "text/utf8.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace zembrel::text {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// What a byte at the start of a sequence allows. The range of the second byte is what rules out
// overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
struct Lead {
    std::uint8_t length; // 0: no sequence starts here
    std::uint8_t low;
    std::uint8_t high;
};

constexpr Lead leadOf(unsigned char b) noexcept
{
    if (b < 0x80)
        return {1, 0x80, 0xBF};
    if (b < 0xC2)
        return {0, 0, 0};
    if (b < 0xE0)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b < 0xF0)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b < 0xF4)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

constexpr auto kLeads = [] {
    std::array<Lead, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = leadOf(static_cast<unsigned char>(b));
    return table;
}();

bool isContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

bool asciiWord(const unsigned char* p) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

// Whether the complete sequence of lead.length bytes at p is valid.
bool validSequence(const unsigned char* p, Lead lead) noexcept
{
    if (p[1] < lead.low || p[1] > lead.high)
        return false;
    switch (lead.length) {
    case 4:
        return isContinuation(p[2]) && isContinuation(p[3]);
    case 3:
        return isContinuation(p[2]);
    default:
        return true;
    }
}

} // namespace

bool Utf8Validator::feed(std::string_view bytes) noexcept
{
    if (!valid_)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    // Finish the sequence the last piece left open, byte by byte.
    for (; need_ != 0 && p != end; ++p) {
        if (*p < low_ || *p > high_) {
            valid_ = false;
            return false;
        }
        --need_;
        low_ = 0x80;
        high_ = 0xBF;
    }
    while (p != end) {
        while (end - p >= 8 && asciiWord(p))
            p += 8;
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        const Lead lead = kLeads[b];
        if (lead.length == 0) {
            valid_ = false;
            return false;
        }
        const auto available = static_cast<std::size_t>(end - p);
        if (available >= lead.length) {
            if (!validSequence(p, lead)) {
                valid_ = false;
                return false;
            }
            p += lead.length;
            continue;
        }
        // The piece ends inside this sequence: check what is here and keep what the rest must be.
        need_ = static_cast<std::uint8_t>(lead.length - 1);
        low_ = lead.low;
        high_ = lead.high;
        Utf8Validator::feed(std::string_view(reinterpret_cast<const char*>(p + 1), available - 1));
        return valid_;
    }
    return true;
}

bool isValidUtf8(std::string_view bytes) noexcept
{
    Utf8Validator validator;
    validator.feed(bytes);
    return validator.finish();
}

void decodeUtf8(std::string_view bytes, std::u16string& out)
{
    // No sequence gives more UTF-16 units than it has bytes, so one resize covers the output and
    // the loop writes through a pointer without checks.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* dst = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        while (end - p >= 8 && asciiWord(p)) {
            for (int i = 0; i < 8; ++i)
                dst[i] = p[i];
            p += 8;
            dst += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            *dst++ = b;
            ++p;
            continue;
        }
        const Lead lead = kLeads[b];
        if (lead.length == 0 || static_cast<std::size_t>(end - p) < lead.length
            || !validSequence(p, lead)) {
            *dst++ = u'\uFFFD';
            ++p;
            continue;
        }
        switch (lead.length) {
        case 2:
            *dst++ = static_cast<char16_t>(((b & 0x1Fu) << 6) | (p[1] & 0x3Fu));
            break;
        case 3:
            *dst++ = static_cast<char16_t>(
                ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu));
            break;
        default: {
            const char32_t cp = (((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12)
                                    | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu))
                - 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        }
        p += lead.length;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

} // namespace zembrel::text
