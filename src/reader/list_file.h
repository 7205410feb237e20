#pragma once

#include "platform/system.h"
#include "text/entry_store.h"

namespace zembrel::reader {

// Reads a list file whole and gives its lines as entries. It is UTF-16 when it starts with a
// UTF-16 byte-order mark, or without one when its first lines show it (text::utf16Without); else
// UTF-8 when it is valid UTF-8 throughout, after a UTF-8 byte-order mark or without one; and in
// the system's legacy code page (legacy, which must outlive the entries) otherwise, also after a
// UTF-8 mark. A byte-order mark is not part of the first line. Lines end at
// CR LF, a lone CR or a lone LF; the line end is not part of the line, and a line end at the very
// end of the file starts no further line. The file is read once, into one block of its size;
// nothing is decoded until an entry is asked for.
// Throws platform::Failure and std::bad_alloc.
text::EntryStore readListFile(platform::InputFile& file, const platform::TextDecoder& legacy);

// The same, reading a file larger than pieceBytes in pieces of that many bytes side by side on a
// few threads (with InputFile::readAt), and a file of any size whole on the calling thread for 0.
// The pieces are a matter of speed alone: the entries are the same.
text::EntryStore readListFile(platform::InputFile& file, const platform::TextDecoder& legacy,
                              std::size_t pieceBytes);

} // namespace zembrel::reader
