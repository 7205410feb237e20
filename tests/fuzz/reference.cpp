/*
 * Decodes UTF-16 and UTF-8 and splits text into lines by plain loops, as results to compare other
 * code against. Malformed input never stops a decoder: it puts U+FFFD in its place and goes on.
 * The functions share no state, and a decoder's output can go straight to the splitter, since CR
 * and LF pass through decoding unchanged.
 */
#include "reference.h"

namespace zembrel::fuzz {

std::u16string referenceDecodeUtf16(std::string_view bytes, bool little)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    std::u16string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        // The low half is consumed here only if it completes a pair; after D800 D800 DC00 the
        // first unit becomes U+FFFD and the other two still pair.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            out.push_back(unit);
            out.push_back(units[++i]);
        } else {
            out.push_back(high || low ? u'\uFFFD' : unit);
        }
    }
    // An odd last byte, which the first loop leaves out, counts as one more U+FFFD.
    if (bytes.size() % 2 != 0)
        out.push_back(u'\uFFFD');
    return out;
}

std::u16string referenceDecodeUtf8(std::string_view bytes, bool* invalid)
{
    std::u16string out;
    if (invalid != nullptr)
        *invalid = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Stays 0 for bytes that start no sequence: 0x80 to 0xBF, and 0xF8 up.
        std::size_t length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if (b >= 0xC0 && b < 0xE0) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b < 0xF0) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b < 0xF8) {
            length = 4;
            c = b & 0x07;
        }
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by length, this refuses overlong forms: C0 80 gives 0, below 0x80.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kSmallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            if (invalid != nullptr)
                *invalid = true;
            out.push_back(u'\uFFFD');
            // Only one byte is passed over, so E3 81 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

namespace {

template <typename Char>
std::vector<std::basic_string<Char>> splitLines(std::basic_string_view<Char> text)
{
    std::vector<std::basic_string<Char>> lines;
    std::basic_string<Char> line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('\r') || text[i] == Char('\n')) {
            if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n'))
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(text[i]);
        }
    }
    // Text after the last line end is a line, but an empty rest is not: "a\n" gives one line,
    // "\n\n" two empty ones, empty text none.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

std::vector<std::u16string> referenceSplit(std::u16string_view text)
{
    return splitLines(text);
}

std::vector<std::string> referenceSplit(std::string_view bytes)
{
    return splitLines(bytes);
}

} // namespace zembrel::fuzz
