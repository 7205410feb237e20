/*
 * Finds the line starts of a UTF-16 text piece by piece, joins them in piece order and hands them
 * to the entry store with the block that holds the text.
 */
#include "reader/utf16_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/side_by_side.h"

namespace zembrel::reader {

text::EntryStore utf16Entries(std::unique_ptr<char[]> bytes, std::string_view text, text::Utf16Order order,
                              std::size_t pieceBytes, std::size_t threads)
{
    // Pieces begin on a unit.
    const std::size_t piece = pieceBytes == 0 ? text.size() + 2 : (pieceBytes + 1) & ~std::size_t{1};
    // Rounded up, so that a shorter last piece counts: 10 bytes in pieces of 4 make 3. An empty
    // text makes none.
    const std::size_t count = (text.size() + piece - 1) / piece;
    std::vector<text::LineStarts> pieces(count);
    platform::runSideBySide(count, count == 1 ? 1 : threads, [&](std::size_t index) {
        const std::size_t begin = index * piece;
        pieces[index] = text::findUtf16LineStartsWithin(text, order, begin, std::min(begin + piece, text.size()));
    });
    auto starts = text::joinUtf16LineStarts(text, order, pieces);
    return text::EntryStore(std::move(bytes), text, std::move(starts), order);
}

} // namespace zembrel::reader
