#pragma once

#include <string>
#include <string_view>
#include <vector>

// Plain, slow forms of what the program does fast, written from the rules alone, for the
// harnesses to compare against.
namespace zembrel::fuzz {

// UTF-8 to UTF-16, one code point at a time: a byte at which no shortest-form sequence of a
// scalar value starts becomes one U+FFFD, and decoding goes on at the next byte. invalid, where
// given, tells whether any byte was replaced.
std::u16string referenceDecodeUtf8(std::string_view bytes, bool* invalid = nullptr);

// UTF-16 to UTF-16, one unit at a time: a high surrogate followed by a low one is kept, any other
// surrogate becomes U+FFFD, and so does an odd last byte.
std::u16string referenceDecodeUtf16(std::string_view bytes, bool little);

// The lines of text (decoded, or a file's bytes) ending at CR LF, a lone CR or a lone LF; a line
// end at the very end starts no further line.
std::vector<std::u16string> referenceSplit(std::u16string_view text);
std::vector<std::string> referenceSplit(std::string_view bytes);

} // namespace zembrel::fuzz
