#include "platform/posix/system_error.h"

#include <langinfo.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/messages.h"
#include "platform/posix/iconv_ucs4.h"
#include "text/utf8.h"

namespace zembrel::platform::posix {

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

// One short text from codeset to UTF-8 by iconv itself, not through a decoder: a decoder that
// fails to open tells why with this very function. Empty when iconv cannot.
std::optional<std::string> toUtf8(std::string_view bytes, const char* codeset)
{
    const iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == kNoConverter)
        return std::nullopt;
    // No code set needs more than four UTF-8 bytes for one of its bytes.
    std::string utf8(bytes.size() * 4 + 4, '\0');
    // iconv's POSIX signature takes the input as char** although it never writes through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
        iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted)
        return std::nullopt;
    utf8.resize(utf8.size() - outLeft);
    return utf8;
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
        if (const auto utf8 = toUtf8(bytes, codeset)) {
            text::decodeUtf8(*utf8, text);
            return text;
        }
    }
    text::decodeUtf8(bytes, text);
    return text;
}

void throwSystemFailure(int errnoValue, std::u16string_view sentence, std::u16string_view subject)
{
    throwFailure(errnoValue, sentence, systemErrorText(errnoValue), subject);
}

} // namespace zembrel::platform::posix
