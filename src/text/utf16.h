#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/line_splitter.h"
#include "text/text_decoder.h"

// List files in UTF-16 (Notepad's "Unicode" save, and its big-endian form). A UTF-16 list keeps
// the file's own bytes as every list does, its lines found in its units, and a row is decoded
// only when it is shown: memory and speed as for a list in UTF-8 or a code page.
namespace zembrel::text {

enum class Utf16Order { Little, Big };

// The byte order a UTF-16 byte-order mark at the start of bytes gives (FF FE little-endian,
// FE FF big-endian), or none. The mark is two bytes long.
std::optional<Utf16Order> utf16ByteOrderMark(std::string_view bytes) noexcept;

// How many bytes at the start of a file without a byte-order mark utf16Without looks at: its
// first lines.
inline constexpr std::size_t kUtf16SniffBytes = 4096;

// The byte order of a file without a byte-order mark whose bytes show that it is UTF-16, or none.
// start is the file's first bytes (up to kUtf16SniffBytes of them), fileSize its whole size. It
// is UTF-16 in an order when its size is even, start holds a NUL byte, every CR and LF byte of
// start is a line end in that order (the low byte of a unit whose high byte is 0), and start
// holds such a line end or has 0 in every high byte. Text in UTF-8 or a legacy code page holds no
// NUL in its lines, and where one has a NUL, its CR and LF bytes do not all pair with one.
std::optional<Utf16Order> utf16Without(std::string_view start, std::size_t fileSize) noexcept;

// UTF-16 in one byte order: a surrogate pair is kept, a lone surrogate and an odd last byte
// become U+FFFD each. Lives for the whole program.
const TextDecoder& utf16Decoder(Utf16Order order) noexcept;

// The lines of the UTF-16 text whose line end (CR LF, a lone CR or a lone LF, as units) ends in
// the units of text[begin, end), both even: where each next line starts, in increasing order, the
// start after a line end at the very end of text included. Looks at the unit after end too, so
// that a CR LF across the border is one line end. The first byte kept with each start is the
// unit's where it is ASCII, and 0x80 for any other: what EntryStore::firstByte says of a list
// that keeps ASCII. Throws std::bad_alloc.
LineStarts findUtf16LineStartsWithin(std::string_view text, Utf16Order order, std::size_t begin, std::size_t end);

// The same added to starts, whose starts all come before begin: a piece searched a part at a
// time, each part up to a unit whose bytes are there already. Throws std::bad_alloc.
void findMoreUtf16LineStarts(std::string_view text, Utf16Order order, std::size_t begin, std::size_t end,
                             LineStarts& starts);

// The line starts of the UTF-16 text as findLineStarts gives them for bytes, from what
// findUtf16LineStartsWithin found in pieces that cover text in order. Takes over the pieces'
// memory. Throws std::bad_alloc.
LineStarts joinUtf16LineStarts(std::string_view text, Utf16Order order, std::span<LineStarts> pieces);

// The UTF-16 line that starts at start and runs up to next, without its line end.
std::string_view utf16LineWithoutEnd(std::string_view text, Utf16Order order, std::size_t start,
                                     std::size_t next) noexcept;

} // namespace zembrel::text
