#pragma once

#include <memory>

#include "platform/system.h"

namespace zembrel::platform::win32 {

// The code page list files are read in: the ANSI code page, or CP932 where that is UTF-8
// (valid UTF-8 is recognised before the legacy code page is ever asked).
unsigned legacyCodePage(unsigned ansiCodePage);

// A decoder for a one- or two-byte code page through MultiByteToWideChar, with the same results
// as the Linux build's: one U+FFFD for each byte that starts no character. Null where the code
// page is not installed or is not such a code page.
std::unique_ptr<TextDecoder> createCodePageDecoder(unsigned codePage);

} // namespace zembrel::platform::win32
