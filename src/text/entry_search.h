#pragma once

#include <cstddef>
#include <string_view>

#include "text/entry_store.h"

namespace zembrel::text {

// A case folding of one UTF-16 unit, as the platform compares text without case.
using FoldUnit = char16_t (*)(char16_t unit);

// The first entry from index from on, wrapping round past the last, that starts with prefix
// when both are compared unit by unit through fold; -1 when none does or prefix is empty. What
// typing in a list does: decoding a million entries for each key would take far longer than the
// key's other work, so an entry whose first byte already rules it out is passed over undecoded.
std::ptrdiff_t findEntryStartingWith(const EntryStore& entries, std::size_t from, std::u16string_view prefix,
                                     FoldUnit fold);

} // namespace zembrel::text
