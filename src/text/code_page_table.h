#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrel::text {

// How a code page decodes a byte sequence on its own, from the initial state.
struct Probed {
    enum class Outcome {
        Character, // exactly one character, in character
        Incomplete, // the bytes start a longer sequence
        Invalid, // no character starts at the first byte
        Unusable, // anything a table of UTF-16 units cannot hold
    };
    Outcome outcome = Outcome::Unusable;
    char16_t character = 0;
};

// Asked of one byte, and of two bytes whose first answered Incomplete.
using CodePageProbe = std::function<Probed(std::span<const unsigned char> bytes)>;

// A code page of one- and two-byte characters decoded from tables that the platform's converter
// fills once: the converter stays the authority on the mapping, and a large list file does not pay
// the converter's cost per character.
class CodePageTable {
public:
    // Empty where a probe is Unusable, or a pair is Incomplete (longer sequences), or a character
    // is a surrogate or U+FFFF.
    static std::optional<CodePageTable> build(const CodePageProbe& probe);

    // Appends bytes to out as iconv does: every byte at which no character starts becomes one
    // U+FFFD, and decoding goes on at the byte after it, so a lead byte whose pair is no character
    // costs only itself.
    void decode(std::string_view bytes, std::u16string& out) const;
    // Every byte below 0x80 decodes to itself, and no other byte or pair to a unit below 0x80.
    bool keepsAscii() const noexcept { return keepsAscii_; }

private:
    CodePageTable() = default;
    bool findKeepsAscii() const noexcept;

    // What a byte decodes to on its own: a character, U+FFFD, or a mark of a lead byte.
    std::array<char16_t, 256> single_{};
    // Indexed by lead byte * 256 + second byte, with a mark where the pair is no character.
    // Empty for a single-byte code page.
    std::vector<char16_t> pairs_;
    bool keepsAscii_ = false;
};

} // namespace zembrel::text
