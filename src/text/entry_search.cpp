#include "text/entry_search.h"

#include <array>
#include <string>

namespace zembrel::text {

namespace {

// Whether an entry's first byte tells for certain that it cannot start with a unit that folds to
// first: true where first is ASCII and no unit beyond ASCII folds to it (the Kelvin sign folds
// to "k" in Unicode, so "k" is not such a unit there).
bool firstByteDecides(const EntryStore& entries, char16_t first, FoldUnit fold)
{
    if (!entries.keepsAscii() || first >= 0x80)
        return false;
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        if (fold(static_cast<char16_t>(unit)) == first)
            return false;
    }
    return true;
}

} // namespace

std::ptrdiff_t findEntryStartingWith(const EntryStore& entries, std::size_t from, std::u16string_view prefix,
                                     FoldUnit fold)
{
    const std::size_t count = entries.size();
    if (count == 0 || prefix.empty())
        return -1;
    const char16_t first = fold(prefix.front());
    const bool byFirstByte = firstByteDecides(entries, first, fold);
    // Which first bytes may start a match (none of an empty entry's CR or LF, none beyond ASCII):
    // asked of fold once, not once an entry, and looked up without a branch on the byte.
    std::array<bool, 256> mayStart{};
    for (unsigned byte = 0; byte < 0x80; ++byte)
        mayStart[byte] = byte != '\r' && byte != '\n' && fold(static_cast<char16_t>(byte)) == first;
    std::u16string head;
    std::size_t index = from % count;
    for (std::size_t step = 0; step < count; ++step, index = index + 1 == count ? 0 : index + 1) {
        if (byFirstByte && !mayStart[entries.firstByte(index)])
            continue;
        head = entries.head(index, prefix.size());
        if (head.size() < prefix.size())
            continue;
        bool same = true;
        for (std::size_t at = 0; at < prefix.size() && same; ++at)
            same = fold(head[at]) == fold(prefix[at]);
        if (same)
            return static_cast<std::ptrdiff_t>(index);
    }
    return -1;
}

} // namespace zembrel::text
