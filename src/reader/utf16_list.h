#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "text/entry_store.h"
#include "text/utf16.h"

namespace zembrel::reader {

// The entries of a list file in UTF-16: bytes holds the whole file, text the part of it after
// any byte-order mark, in order. Its lines are found in pieces of about pieceBytes on up to
// threads threads side by side, or on this thread alone for a pieceBytes of 0. Throws
// std::bad_alloc.
text::EntryStore utf16Entries(std::unique_ptr<char[]> bytes, std::string_view text, text::Utf16Order order,
                              std::size_t pieceBytes, std::size_t threads);

} // namespace zembrel::reader
