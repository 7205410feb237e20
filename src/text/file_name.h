#pragma once

#include <string>
#include <string_view>

// File names travel through the program as UTF-16 text, but the system keeps them as bytes that
// need not be valid in any character set. A byte that does not decode is carried as one lone
// low surrogate, U+DC80 + (byte - 0x80) (bytes below 0x80 always decode), and turned back into
// that byte at the edge: a name the system listed opens the very file it names. Valid text never
// holds a lone surrogate, so nothing else is mistaken for one.
namespace zembrel::text {

// The unit that carries byte b (0x80 to 0xFF) of a name that does not decode.
constexpr char16_t escapedByte(unsigned char b) noexcept
{
    return static_cast<char16_t>(0xDC00 + b);
}

// Whether unit, standing alone (not after a high surrogate), carries a byte.
constexpr bool isEscapedByte(char16_t unit) noexcept
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// A name's bytes as UTF-8, each byte at which no valid sequence starts carried as above.
std::u16string decodeUtf8Name(std::string_view bytes);

// The bytes of a name made by decodeUtf8Name, exactly. A lone surrogate that carries no byte
// (which no decoding makes) becomes U+FFFD's bytes.
std::string encodeUtf8Name(std::u16string_view name);

// The name as a person reads it: every carried byte, and any other lone surrogate, shown as
// U+FFFD.
std::u16string displayName(std::u16string_view name);

} // namespace zembrel::text
