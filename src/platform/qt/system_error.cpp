#include "platform/qt/system_error.h"

#include <langinfo.h>

#include <cstring>

#include "platform/failure.h"
#include "platform/qt/iconv_decoder.h"
#include "text/utf8.h"

namespace zembrel::platform::qt {

namespace {

// strerror_r comes in two shapes depending on the feature macros: the GNU one returns the text,
// the XSI one fills the buffer and returns 0.
[[maybe_unused]] const char* messageOf(int result, const char* buffer) noexcept
{
    return result == 0 ? buffer : nullptr;
}

[[maybe_unused]] const char* messageOf(const char* result, const char*) noexcept
{
    return result;
}

} // namespace

std::u16string systemErrorText(int errnoValue)
{
    char buffer[256] = {};
    const char* message = messageOf(strerror_r(errnoValue, buffer, sizeof buffer), buffer);
    std::u16string text;
    if (message == nullptr)
        return text;
    const std::string_view bytes(message);
    // The text comes in the locale's code set, which is not always UTF-8.
    const char* codeset = nl_langinfo(CODESET);
    if (!text::isValidUtf8(bytes) && codeset != nullptr && *codeset != '\0') {
        try {
            IconvDecoder(codeset).decode(bytes, text);
            return text;
        } catch (const Failure&) {
            text.clear();
        }
    }
    text::decodeUtf8(bytes, text);
    return text;
}

} // namespace zembrel::platform::qt
