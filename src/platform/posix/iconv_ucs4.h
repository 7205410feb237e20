#pragma once

#include <iconv.h>

#include <bit>
#include <cstdint>
#include <string>

namespace zembrel::platform::posix {

// What iconv_open returns for a charset it does not know.
inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));

// A converter from charset to native-endian UCS-4, or kNoConverter. glibc converts every code
// page through UCS-4 anyway: asking for UCS-4 saves its second step, about a sixth of the time
// for CP932, and narrowing to UTF-16 afterwards costs far less. Naming the byte order keeps
// iconv from writing a byte-order mark.
inline iconv_t openToUcs4(const std::string& charset)
{
    constexpr const char* ucs4 = std::endian::native == std::endian::big ? "UCS-4BE" : "UCS-4LE";
    return iconv_open(ucs4, charset.c_str());
}

} // namespace zembrel::platform::posix
