#pragma once

#include <array>
#include <cstdint>
#include <span>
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

// The check of one piece of a longer input, made without looking at any byte outside the piece,
// so that the pieces of a large input can be checked side by side (each on a thread of its own);
// isValidUtf8 of the pieces in order then judges the whole input exactly as of one piece.
class Utf8Piece {
public:
    explicit Utf8Piece(std::string_view piece = {}) noexcept;
    // Goes on with the bytes that follow the piece directly: then the piece holds them too, so a
    // large piece can be checked while it is read, a part at a time.
    void extend(std::string_view more) noexcept;

private:
    friend bool isValidUtf8(std::span<const Utf8Piece> pieces) noexcept;

    // A character begun in the pieces before may end with up to three continuation bytes here;
    // they are kept for the join, and the rest of the piece is checked as starting between
    // characters.
    std::array<unsigned char, 3> carried_{};
    std::uint8_t carriedCount_ = 0;
    // Nothing but carried bytes: the piece is too short to hold more.
    bool onlyCarried_ = false;
    // The validator's state after the rest of the piece.
    std::uint8_t state_ = 0;
};

// Whether pieces, in order and without gaps, form valid UTF-8.
bool isValidUtf8(std::span<const Utf8Piece> pieces) noexcept;

// Appends the UTF-16 form of bytes to out. Every byte at which no valid sequence starts becomes
// one U+FFFD, and decoding goes on at the byte after it.
void decodeUtf8(std::string_view bytes, std::u16string& out);

} // namespace zembrel::text
