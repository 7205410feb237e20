#pragma once

#include <string>
#include <string_view>

namespace zembrel::text {

// Conversion from one code page to UTF-16.
class TextDecoder {
public:
    TextDecoder() = default;
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    virtual ~TextDecoder() = default;

    // Appends bytes, which end on a character boundary, to out: every byte at which no valid
    // character starts becomes one U+FFFD, and decoding goes on at the byte after it.
    virtual void decode(std::string_view bytes, std::u16string& out) const = 0;
    // True when every byte below 0x80 is that ASCII character on its own and nothing else decodes
    // to one, so that a search may rule lines out by their first byte; false when not known.
    virtual bool keepsAscii() const noexcept { return false; }
};

} // namespace zembrel::text
