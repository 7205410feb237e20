#include "text/utf8.h"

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

bool isContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

bool asciiWord(const unsigned char* p) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

} // namespace

bool Utf8Validator::feed(std::string_view bytes) noexcept
{
    if (!valid_)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    unsigned need = need_;
    unsigned low = low_;
    unsigned high = high_;
    while (p != end) {
        if (need == 0) {
            while (end - p >= 8 && asciiWord(p))
                p += 8;
            if (p == end)
                break;
            const unsigned char b = *p++;
            if (b < 0x80)
                continue;
            const Lead lead = leadOf(b);
            if (lead.length == 0) {
                valid_ = false;
                return false;
            }
            need = lead.length - 1u;
            low = lead.low;
            high = lead.high;
        } else {
            const unsigned char b = *p++;
            if (b < low || b > high) {
                valid_ = false;
                return false;
            }
            --need;
            low = 0x80;
            high = 0xBF;
        }
    }
    need_ = static_cast<std::uint8_t>(need);
    low_ = static_cast<std::uint8_t>(low);
    high_ = static_cast<std::uint8_t>(high);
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
        const Lead lead = leadOf(b);
        const auto available = static_cast<std::size_t>(end - p);
        bool ok = lead.length != 0 && available >= lead.length && p[1] >= lead.low
            && p[1] <= lead.high;
        for (std::size_t i = 2; ok && i < lead.length; ++i)
            ok = isContinuation(p[i]);
        if (!ok) {
            *dst++ = u'\uFFFD';
            ++p;
            continue;
        }
        char32_t cp = b & (0x7Fu >> lead.length);
        for (std::size_t i = 1; i < lead.length; ++i)
            cp = (cp << 6) | (p[i] & 0x3Fu);
        p += lead.length;
        if (cp < 0x10000) {
            *dst++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

} // namespace zembrel::text
