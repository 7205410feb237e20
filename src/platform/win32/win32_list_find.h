#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <string_view>

#include "text/entry_search.h"
#include "text/entry_store.h"

namespace zembrel::platform::win32 {

// What a list view asks for when it looks for a row by its text (LVN_ODFINDITEM).
struct ListFind {
    bool byText = false; // a search by text at all (the others, by position or data, find nothing)
    bool whole = false;  // the row's whole text, not only its start
    bool wrap = false;   // on from the first row after the last
};

// The request behind a LVFINDINFO's flags. LVFI_PARTIAL alone is a search by text too: it is
// what the list view sends when the user types in it.
ListFind listFindOf(UINT flags);

// The first entry from start on that matches text as find asks, compared unit by unit through
// fold; -1 when none does, text is empty or find is no search by text.
std::ptrdiff_t findEntry(const text::EntryStore& entries, std::ptrdiff_t start, std::u16string_view text,
                         const ListFind& find, text::FoldUnit fold);

} // namespace zembrel::platform::win32
