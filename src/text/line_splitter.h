#pragma once

#include <cstddef>
#include <string_view>

namespace zembrel::text {

// Splits UTF-16 text that arrives in pieces into lines ending at CR LF, a lone CR or a lone LF;
// the line end is not part of the line. A CR ending one piece and an LF starting the next are one
// line end. Lines are views into the current piece: nothing is copied, so every piece but the
// final one must end just past a line end (endOfLastLine says where bytes may be cut for that).
class LineSplitter {
public:
    // Starts on the next piece, which must outlive the lines taken from it. After the final piece
    // the text following its last line end is a line too, unless it is empty.
    void setPiece(std::u16string_view piece, bool final) noexcept;
    // Sets line to the next line of the piece; false when the piece holds no further line.
    bool next(std::u16string_view& line) noexcept;

private:
    std::u16string_view piece_;
    std::size_t pos_ = 0;
    bool final_ = false;
    // The last piece ended with a CR, so an LF starting the next one belongs to that line end.
    bool crPending_ = false;
};

// The offset just past the last CR or LF byte in bytes, or 0 when there is none. In UTF-8 and
// the legacy code pages these bytes never occur inside a character, so bytes cut there end on a
// character boundary.
std::size_t endOfLastLine(std::string_view bytes) noexcept;

} // namespace zembrel::text
