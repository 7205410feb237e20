/*
 * Turns a list view's find flags into a ListFind, then answers it by stepping from one prefix
 * match to the next, counting the entries passed so that the search ends after one round, or at
 * the last row without wrapping.
 */
#include "platform/win32/win32_list_find.h"

namespace zembrel::platform::win32 {

ListFind listFindOf(UINT flags)
{
    const bool partial = (flags & LVFI_PARTIAL) != 0;
    return {.byText = partial || (flags & LVFI_STRING) != 0,
            .whole = !partial,
            .wrap = (flags & LVFI_WRAP) != 0};
}

std::ptrdiff_t findEntry(const text::EntryStore& entries, std::ptrdiff_t start, std::u16string_view text,
                         const ListFind& find, text::FoldUnit fold)
{
    const auto count = static_cast<std::ptrdiff_t>(entries.size());
    if (!find.byText || text.empty() || count == 0)
        return -1;
    const std::ptrdiff_t from = start >= 0 && start < count ? start : 0;
    // Entries are looked at once each, from `from` round to the one before it; without wrapping,
    // only those up to the last.
    const std::ptrdiff_t span = find.wrap ? count : count - from;
    std::ptrdiff_t looked = 0;
    std::ptrdiff_t at = from;
    while (looked < span) {
        const auto found = text::findEntryStartingWith(entries, static_cast<std::size_t>(at), text, fold);
        if (found < 0)
            return -1;
        // The match counts too, and the step may run past the end: with 5 entries, at 4 and found
        // 1, it adds 3 (entries 4, 0 and 1).
        looked += (found - at + count) % count + 1;
        if (looked > span)
            return -1;
        // One unit more than text is enough to tell a longer entry from an equal one.
        if (!find.whole || entries.head(static_cast<std::size_t>(found), text.size() + 1).size() == text.size())
            return found;
        at = found + 1 == count ? 0 : found + 1;
    }
    return -1;
}

} // namespace zembrel::platform::win32
