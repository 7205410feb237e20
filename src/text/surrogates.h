#pragma once

// The arithmetic of UTF-16 surrogate pairs, for every decoder and file-name codec of the program
// (the UTF-16 list files themselves are text/utf16.h).
namespace zembrel::text::utf16 {

constexpr bool isHighSurrogate(char32_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A code point in D800-DFFF, which no valid UTF-16 holds on its own.
constexpr bool isSurrogate(char32_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// A code point above FFFF, which UTF-16 writes as a pair.
constexpr bool needsPair(char32_t c) noexcept
{
    return c >= 0x10000;
}

struct SurrogatePair {
    char16_t high;
    char16_t low;
};

// c is a code point in 10000-10FFFF.
constexpr SurrogatePair encodePair(char32_t c) noexcept
{
    const char32_t offset = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

// high and low are a high and a low surrogate.
constexpr char32_t decodePair(char16_t high, char16_t low) noexcept
{
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

} // namespace zembrel::text::utf16
