#pragma once

#include <cstdint>
#include <string>

#include "list_generator.h"

namespace zembrel::bench {

// Writes lists of the kind people keep and share: short lines of kaomoji with combining marks
// and the scripts they borrow from (Thai, Kannada, Arabic, Canadian syllabics, Hangul), 4-byte
// emoji, emoji with skin tones and variation selectors, ZWJ sequences and flags, half-width
// katakana, kana and kanji, ASCII, about 3 % empty lines, and CR LF, LF and lone CR mixed. The
// UTF-8 file holds them whole; the CP932 twin holds the same lines without the characters CP932
// lacks (so a line of emoji alone is an empty line there), the same number of lines. The same
// seed gives the same bytes on every machine. Throws std::runtime_error when a file cannot be
// written.
GeneratedList writeRichLists(const std::string& cp932Path, const std::string& utf8Path, std::size_t lines,
                             std::uint64_t seed);

} // namespace zembrel::bench
