/*
 * Turns file names from the system's bytes into UTF-16 and back through a pair of iconv
 * descriptors that meet at UCS-4, held both or neither; with neither, the UTF-8 functions of text/
 * do the work. Decoding accepts a character only if it encodes back to the bytes it came from, and
 * carries any other byte as an escape unit, which encoding turns into that byte again. The
 * descriptors keep conversion state even in const methods, so each conversion starts with a reset
 * and ends with a flush.
 */
#include "platform/qt/file_name_codec.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>

#include "platform/posix/iconv_ucs4.h"
#include "platform/posix/legacy_charset.h"
#include "platform/qt/qt_text.h"
#include "text/file_name.h"
#include "text/surrogates.h"

namespace zembrel::platform::qt {

using posix::currentNameCharset;
using posix::kNoConverter;
using posix::openToUcs4;

namespace {

// The byte order is spelt out so that iconv can read a char32_t straight from memory.
constexpr const char* kUcs4 = std::endian::native == std::endian::big ? "UCS-4BE" : "UCS-4LE";

void appendUtf16(char32_t c, std::u16string& out)
{
    // U+20B9F, for example, is appended as 0xD842 0xDF9F.
    if (text::utf16::needsPair(c)) {
        const auto pair = text::utf16::encodePair(c);
        out.push_back(pair.high);
        out.push_back(pair.low);
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

} // namespace

FileNameCodec::FileNameCodec(const std::string& charset)
    : toUcs4_(charset.empty() ? kNoConverter : openToUcs4(charset)),
      fromUcs4_(charset.empty() ? kNoConverter : iconv_open(charset.c_str(), kUcs4))
{
    // A charset iconv cannot convert both ways leaves names as UTF-8 rather than unreadable.
    if (toUcs4_ == kNoConverter || fromUcs4_ == kNoConverter) {
        // At most one is open here. It is closed now because the destructor tests toUcs4_ alone
        // and then closes both.
        if (toUcs4_ != kNoConverter)
            iconv_close(toUcs4_);
        if (fromUcs4_ != kNoConverter)
            iconv_close(fromUcs4_);
        toUcs4_ = fromUcs4_ = kNoConverter;
    }
}

FileNameCodec::~FileNameCodec()
{
    if (toUcs4_ != kNoConverter) {
        iconv_close(toUcs4_);
        iconv_close(fromUcs4_);
    }
}

const FileNameCodec& FileNameCodec::current()
{
    // The character set is read at the first call only: a locale set later has no effect on this
    // codec.
    static const FileNameCodec codec(currentNameCharset());
    return codec;
}

// Tries one byte, then up to four, until iconv no longer reports an incomplete character. In
// Shift_JIS 0x83 0x5C, the first byte alone gives EINVAL and both give U+30BD, so 2 is returned.
// name is touched only on success.
std::size_t FileNameCodec::decodeOne(std::string_view bytes, std::u16string& name) const
{
    for (std::size_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
        iconv(toUcs4_, nullptr, nullptr, nullptr, nullptr);
        std::array<char32_t, 4> wide{};
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = length;
        char* out = reinterpret_cast<char*>(wide.data());
        std::size_t outLeft = sizeof wide;
        const std::size_t result = iconv(toUcs4_, &in, &inLeft, &out, &outLeft);
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == EINVAL)
                continue; // a longer character
            return 0;
        }
        // The flush brings out a character the converter may be holding back to see whether the
        // next one combines with it; unflushed, it would count as none.
        iconv(toUcs4_, nullptr, nullptr, &out, &outLeft);
        // Of 16 bytes, 12 left means one character. None, or a sequence that yields two, is
        // refused.
        const std::size_t count = (sizeof wide - outLeft) / sizeof(char32_t);
        if (count != 1 || text::utf16::isSurrogate(wide[0]) || wide[0] > 0x10FFFF)
            return 0;
        // A character that several byte sequences map to would open another file: only one
        // that encodes back to these very bytes is taken.
        iconv(fromUcs4_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 8> back{};
        char* wideIn = reinterpret_cast<char*>(wide.data());
        std::size_t wideLeft = sizeof(char32_t);
        char* backOut = back.data();
        std::size_t backLeft = back.size();
        if (iconv(fromUcs4_, &wideIn, &wideLeft, &backOut, &backLeft) == static_cast<std::size_t>(-1))
            return 0;
        iconv(fromUcs4_, nullptr, nullptr, &backOut, &backLeft);
        // In CP932, 0x87 0x90 decodes to U+2252, which encodes as 0x81 0xE0: the bytes differ, so
        // the character is refused.
        if (std::string_view(back.data(), back.size() - backLeft) != bytes.substr(0, length))
            return 0;
        appendUtf16(wide[0], name);
        return length;
    }
    // Still incomplete at the end of the name or after four bytes.
    return 0;
}

std::u16string FileNameCodec::decode(std::string_view bytes) const
{
    if (toUcs4_ == kNoConverter)
        return text::decodeUtf8Name(bytes);
    std::u16string name;
    name.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b < 0x80) { // ASCII, in every code page names may be in
            name.push_back(b);
            ++at;
            continue;
        }
        const std::size_t length = decodeOne(bytes.substr(at), name);
        if (length == 0) {
            // Only this one byte is escaped; decoding tries again from the very next one.
            name.push_back(text::escapedByte(b));
            ++at;
        } else {
            at += length;
        }
    }
    return name;
}

std::string FileNameCodec::encode(std::u16string_view name) const
{
    if (fromUcs4_ == kNoConverter)
        return text::encodeUtf8Name(name);
    std::string bytes;
    bytes.reserve(name.size() * 2);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit < 0x80) {
            bytes.push_back(static_cast<char>(unit));
            continue;
        }
        char32_t c = unit;
        // Tested before the escapes, since a pair's low half may lie in their range.
        const bool pair = text::utf16::isHighSurrogate(unit) && i + 1 < name.size() &&
            text::utf16::isLowSurrogate(name[i + 1]);
        if (pair) {
            c = text::utf16::decodePair(unit, name[i + 1]);
            ++i;
        } else if (text::isEscapedByte(unit)) {
            // 0xDC83 gives back the byte 0x83.
            bytes.push_back(static_cast<char>(unit - 0xDC00));
            continue;
        }
        iconv(fromUcs4_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 8> out{};
        char* in = reinterpret_cast<char*>(&c);
        std::size_t inLeft = sizeof c;
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        if (iconv(fromUcs4_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            bytes.push_back('?'); // no decoding makes such a character: nothing on disk has it
            continue;
        }
        // Whatever the converter still holds must be written before the length is taken: the next
        // reset would drop it.
        iconv(fromUcs4_, nullptr, nullptr, &outPtr, &outLeft);
        bytes.append(out.data(), out.size() - outLeft);
    }
    return bytes;
}

QString FileNameCodec::decodeToQString(std::string_view bytes) const
{
    const auto name = decode(bytes);
    return toQString(name);
}

std::string FileNameCodec::encode(const QString& name) const
{
    // The view borrows name's buffer, for this call only.
    return encode(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()),
                                      static_cast<std::size_t>(name.size())));
}

QString displayName(const QString& name)
{
    // Only a surrogate can be shown otherwise: without one the name is its own, unchanged and
    // uncopied (a folder of 50,000 names would make 50,000 copies).
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); }))
        return name;
    return toQString(text::displayName(
        std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<std::size_t>(name.size()))));
}

} // namespace zembrel::platform::qt
