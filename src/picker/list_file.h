#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace zembrel::picker {

// A list file read line by line as Unicode text. It is UTF-8 when it starts with a UTF-8
// byte-order mark (which is not part of the first line) or is valid UTF-8 throughout, and in the
// system's legacy code page otherwise. Lines end at CR LF, a lone CR or a lone LF; the line end
// is not part of the line, and a line end at the very end of the file starts no further line.
// The file is read in pieces, so memory stays near the size of one piece plus its longest line.
class ListFile {
public:
    // Takes an opened file; reads it once to choose the encoding, then from the start. Throws
    // platform::Failure.
    ListFile(std::unique_ptr<platform::InputFile> file, const platform::TextDecoder& legacy);
    ~ListFile();
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    // True when no line is left. Throws platform::Failure.
    bool atEnd();
    // The next line; valid until the next call. Only after atEnd() returned false.
    std::u16string_view readLine();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zembrel::picker
