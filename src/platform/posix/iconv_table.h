#pragma once

#include <memory>
#include <string>

#include "text/table_decoder.h"

namespace zembrel::platform::posix {

// A code page of one- and two-byte characters (CP932 and its like, or any single-byte one)
// decoded from a table that iconv fills once; gives the same text as IconvDecoder. Null where
// charset is not such a code page: unknown to iconv, stateful, with longer sequences, or with
// characters outside one UTF-16 unit.
std::unique_ptr<text::TableDecoder> createIconvTableDecoder(const std::string& charset);

} // namespace zembrel::platform::posix
