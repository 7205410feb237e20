/*
 * Turns file name bytes into UTF-16 and back so that bytes which are not valid UTF-8 survive the
 * trip, and makes a separate form for showing. Decoding alternates between valid runs and single
 * carried bytes; encoding undoes both. All three conversions rely on one order of tests: a high
 * surrogate followed by a low one is a character, and only a low surrogate left over can carry a
 * byte.
 */
#include "text/file_name.h"

#include "text/surrogates.h"
#include "text/utf8.h"

namespace zembrel::text {

namespace {

using utf16::isHighSurrogate;
using utf16::isLowSurrogate;

// Does not check for surrogates, so callers must pair or replace them first. U+20AC takes the
// third branch and gives E2 82 AC.
void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::u16string decodeUtf8Name(std::string_view bytes)
{
    std::u16string name;
    // Each byte on its own: decodeUtf8 gives U+FFFD exactly for the bytes at which no valid
    // sequence starts, so a stretch is decoded whole when it is valid and byte by byte when not.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        // The longest valid prefix of what is left, found by sequence.
        while (end < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[end]);
            // A stray continuation byte (0x80 to 0xBF) also gets length 2 here, and the validity
            // check then rejects it.
            const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            if (end + length > bytes.size() || !isValidUtf8(bytes.substr(end, length)))
                break;
            end += length;
        }
        decodeUtf8(bytes.substr(start, end - start), name);
        if (end < bytes.size()) {
            // The byte here is at least 0x80, since a lower one passes as a sequence of one. A
            // name ending in a cut-off E2 82 gives 0xDCE2, then 0xDC82.
            name.push_back(escapedByte(static_cast<unsigned char>(bytes[end])));
            ++end;
        }
        start = end;
    }
    return name;
}

std::string encodeUtf8Name(std::u16string_view name)
{
    std::string bytes;
    bytes.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (isHighSurrogate(unit) && i + 1 < name.size() && isLowSurrogate(name[i + 1])) {
            appendUtf8(utf16::decodePair(unit, name[i + 1]), bytes);
            // Skips the low half, which may lie in the carrying range: D83D DC80 would otherwise
            // also write a byte 0x80.
            ++i;
        } else if (isEscapedByte(unit)) {
            bytes.push_back(static_cast<char>(unit - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(0xFFFD, bytes);
        } else {
            appendUtf8(unit, bytes);
        }
    }
    return bytes;
}

// Replaces unit for unit, so the length stays the same, but carried bytes cannot be recovered from
// the result.
std::u16string displayName(std::u16string_view name)
{
    std::u16string shown(name);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (isHighSurrogate(shown[i]) && i + 1 < shown.size() && isLowSurrogate(shown[i + 1]))
            ++i;
        else if (isHighSurrogate(shown[i]) || isLowSurrogate(shown[i]))
            shown[i] = u'\uFFFD';
    }
    return shown;
}

} // namespace zembrel::text
