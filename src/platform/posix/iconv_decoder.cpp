#include "platform/posix/iconv_decoder.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/messages.h"
#include "platform/posix/iconv_ucs4.h"
#include "platform/posix/system_error.h"
#include "text/surrogates.h"

namespace zembrel::platform::posix {

namespace {

void appendUtf16(std::u32string_view codePoints, std::u16string& out)
{
    std::size_t at = out.size();
    out.resize(at + codePoints.size());
    char16_t* dst = out.data() + at;
    const char32_t* src = codePoints.data();
    const char32_t* const end = src + codePoints.size();
    while (src != end) {
        // Blocks below the surrogates, nearly all of Japanese text, narrow without a branch per
        // character (an OR below D800 proves every member is).
        while (end - src >= 8) {
            char32_t any = 0;
            for (int i = 0; i < 8; ++i)
                any |= src[i];
            if (any >= 0xD800)
                break;
            for (int i = 0; i < 8; ++i)
                dst[i] = static_cast<char16_t>(src[i]);
            src += 8;
            dst += 8;
        }
        if (src == end)
            break;
        const char32_t c = *src++;
        if (c < 0xD800 || (c >= 0xE000 && c < 0x10000)) {
            *dst++ = static_cast<char16_t>(c);
        } else if (c < 0x10000 || c > 0x10FFFF) {
            *dst++ = u'\uFFFD';
        } else {
            // A pair needs one unit more than was set aside.
            at = static_cast<std::size_t>(dst - out.data());
            out.resize(out.size() + 1);
            dst = out.data() + at;
            const auto pair = text::utf16::encodePair(c);
            *dst++ = pair.high;
            *dst++ = pair.low;
        }
    }
}

} // namespace

IconvDecoder::IconvDecoder(const std::string& charset)
    : converter_(openToUcs4(charset))
{
    if (converter_ == kNoConverter) {
        const int error = errno;
        throwSystemFailure(error, message::unknownCharset(charset));
    }
}

IconvDecoder::~IconvDecoder()
{
    iconv_close(converter_);
}

void IconvDecoder::decode(std::string_view bytes, std::u16string& out) const
{
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    // Most code pages give at most one UTF-16 unit per byte; a caller reusing out pays this once.
    out.reserve(out.size() + bytes.size());
    // iconv's POSIX signature takes the input as char** although it never writes through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    bool flushing = false;
    for (;;) {
        // A small UCS-4 stretch at a time, narrowed at once: it stays in the cache, and the
        // memory it takes does not grow with the piece.
        auto* const base = reinterpret_cast<char*>(wide_.data());
        char* outPtr = base;
        std::size_t outLeft = wide_.size() * sizeof(char32_t);
        // Once the input is used up, a call without input writes what a stateful code page still
        // holds back.
        const std::size_t result = flushing
            ? iconv(converter_, nullptr, nullptr, &outPtr, &outLeft)
            : iconv(converter_, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        appendUtf16({wide_.data(), static_cast<std::size_t>(outPtr - base) / sizeof(char32_t)}, out);
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        if (error == E2BIG)
            continue;
        // EILSEQ: no character starts at this byte. EINVAL: the input ends inside a character.
        // Either way only this byte is replaced, and the next byte may start a character.
        if (flushing || inLeft == 0)
            break;
        // A code page that composes characters (CP1255, CP1258) holds a base letter back until
        // it knows whether a combining mark follows: that letter comes before this byte, and no
        // mark after it may combine with it across the U+FFFD. Writing it out also returns a
        // stateful code page to its initial state.
        outPtr = base;
        outLeft = wide_.size() * sizeof(char32_t);
        iconv(converter_, nullptr, nullptr, &outPtr, &outLeft);
        appendUtf16({wide_.data(), static_cast<std::size_t>(outPtr - base) / sizeof(char32_t)}, out);
        out.push_back(u'\uFFFD');
        ++in;
        --inLeft;
    }
}

} // namespace zembrel::platform::posix
