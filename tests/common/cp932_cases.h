#pragma once

#include <string>
#include <vector>

// Not zembrel::testing: inside namespace zembrel that name would hide GoogleTest's testing::.
namespace zembrel::test_data {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Microsoft's table, not the JIS one, and exactly one U+FFFD per byte that starts no character.
// The Linux and the Windows build both decode these bytes to this text.
inline const std::vector<DecodeCase> kCp932 = {
    {"ascii", "abc", u"abc"},
    {"backslash stays", "\x5C", u"\\"},
    {"so with 5C trail", "\x83\x5C", u"\u30BD"},
    {"wave dash", "\x81\x60", u"\uFF5E"},
    {"nec circled one", "\x87\x40", u"\u2460"},
    {"user area", "\xF0\x40", u"\uE000"},
    {"halfwidth katakana", "\xB1", u"\uFF71"},
    {"hiragana", "\x82\xA0", u"\u3042"},
    {"nul", std::string("\0", 1), std::u16string(u"\0", 1)},
    {"80", "\x80", u"\uFFFD"},
    {"A0", "\xA0", u"\uFFFD"},
    {"FD", "\xFD", u"\uFFFD"},
    {"FF", "\xFF", u"\uFFFD"},
    {"unmapped pair", "\x85\x40", u"\uFFFD@"},
    {"bad byte inside text", "a\x80" "b", u"a\uFFFDb"},
    {"lead cut by end", "A\x83", u"A\uFFFD"},
    {"lead before cr", "\x83\r", u"\uFFFD\r"},
    {"bad then valid pair", "\xFF\x83\x5C", u"\uFFFD\u30BD"},
};

} // namespace zembrel::test_data
