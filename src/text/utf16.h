#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/entry_store.h"

// List files in UTF-16 (Notepad's "Unicode" save, and its big-endian form). Their lines are kept
// as UTF-8, made once when the file is read: every other part of a list (finding its lines, the
// search by first letter, decoding a row when it is shown) then works on them as on any UTF-8
// list, and a list of Japanese text takes no more memory than its UTF-16 file (three bytes of
// UTF-8 for two of UTF-16), one of ASCII half as much.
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

// The UTF-8 form of the UTF-16 text bytes: a surrogate pair becomes its one character, a lone
// surrogate and an odd last byte become U+FFFD each, and every other unit (U+0000 included) its
// character.
std::size_t utf8SizeOfUtf16(std::string_view bytes, Utf16Order order) noexcept;
// Writes that form to out, which has room for utf8SizeOfUtf16 bytes; returns the end.
char* utf16ToUtf8(std::string_view bytes, Utf16Order order, char* out) noexcept;

// The entries of the UTF-16 text bytes (the file after any byte-order mark), lines ending at
// CR LF, a lone CR or a lone LF as in the other encodings, kept as their UTF-8 form in a block of
// their own: bytes may be freed once this returns. Throws std::bad_alloc.
EntryStore utf16Entries(std::string_view bytes, Utf16Order order);

} // namespace zembrel::text
