#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/line_splitter.h"
#include "text/text_decoder.h"
#include "text/utf16.h"

namespace zembrel::text {

// What an entry shows, boxes and copies in place of a NUL: Windows' controls and clipboard end
// text at a NUL, and Qt draws none, so the text after it would be lost or run into the text before
// it. U+FFFD, which every font draws, as for bytes that do not decode.
inline constexpr char16_t kNulStandIn = u'\uFFFD';

// The entries of a list file, kept as the file's own bytes and the offsets of its lines. Lines
// are found in the bytes (CR and LF never occur inside a character of UTF-8 or of a legacy code
// page; in UTF-16, in its units), and an entry is decoded only when it is asked for: a view asks for the few rows it
// shows, so a million entries cost their bytes and three more bytes each, and loading them costs
// little more than reading them.
class EntryStore {
public:
    // No entries.
    EntryStore() = default;
    // Takes bytes and finds the lines of text, which lies within them (the file after any
    // byte-order mark): lines end at CR LF, a lone CR or a lone LF, which are not part of them,
    // and a line end at the very end starts no further line. They decode with decoder, or as
    // UTF-8 when it is null; decoder must outlive the store. Throws std::bad_alloc.
    EntryStore(std::unique_ptr<char[]> bytes, std::string_view text, const TextDecoder* decoder);
    // The same with the lines found already: starts holds where each line starts in text, then
    // the end of text, as findLineStarts or joinLineStarts give them.
    EntryStore(std::unique_ptr<char[]> bytes, std::string_view text, LineStarts starts, const TextDecoder* decoder);
    // The same for UTF-16 text in order, its lines as findUtf16LineStartsWithin and
    // joinUtf16LineStarts found them.
    EntryStore(std::unique_ptr<char[]> bytes, std::string_view text, LineStarts starts, Utf16Order order);

    std::size_t size() const noexcept { return starts_.size() == 0 ? 0 : starts_.size() - 1; }
    // Entry index as text, every NUL shown as kNulStandIn; index < size(). Throws std::bad_alloc.
    std::u16string at(std::size_t index) const;
    // The same, cut after at most units UTF-16 units: what a row can show of a very long entry,
    // without decoding all of it. Throws std::bad_alloc.
    std::u16string head(std::size_t index, std::size_t units) const;
    // Entry index as the file holds it, without its line end.
    std::string_view bytes(std::size_t index) const noexcept;
    // The first byte of entry index, or CR or LF for an empty entry: what a search looks at
    // first, for each of a million entries.
    unsigned char firstByte(std::size_t index) const noexcept { return starts_.first(index); }
    // True when a byte below 0x80 at the start of an entry is that ASCII character, and any other
    // byte starts a character that is not ASCII (UTF-8, and most code pages).
    // UTF-16 keeps such a byte for each line's first unit.
    bool keepsAscii() const noexcept { return utf16_ || decoder_ == nullptr || decoder_->keepsAscii(); }

private:
    void decode(std::string_view bytes, std::u16string& out) const;

    std::unique_ptr<char[]> bytes_;
    std::string_view text_;
    const TextDecoder* decoder_ = nullptr;
    // Set for UTF-16 text, whose line ends are units.
    std::optional<Utf16Order> utf16_;
    // Where each line starts in text_, then the end of text_.
    LineStarts starts_;
};

} // namespace zembrel::text
