#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zembrel::text {

// Tells whether bytes fed in pieces of any size form valid UTF-8: shortest forms only, no
// surrogates, nothing above U+10FFFF. A sequence may be split across pieces, but one left open at
// the end of the input makes it invalid.
class Utf8Validator {
public:
    // Checks the next piece; false once anything invalid has been seen (further pieces are then
    // not looked at).
    bool feed(std::string_view bytes) noexcept;
    // The verdict for the whole input, once no piece follows.
    bool finish() const noexcept { return state_ == 0; }

private:
    // Where the input stands: between characters (0), after an error, or inside a sequence with
    // the bytes it still needs.
    std::uint8_t state_ = 0;
};

// Whole-input form of Utf8Validator.
bool isValidUtf8(std::string_view bytes) noexcept;

// Appends the UTF-16 form of bytes to out. Every byte at which no valid sequence starts becomes
// one U+FFFD, and decoding goes on at the byte after it.
void decodeUtf8(std::string_view bytes, std::u16string& out);

} // namespace zembrel::text
