#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where a row's text must not be left to the row's font and Qt's fallback search.
namespace zembrel::platform::qt {

enum class RunFont {
    // An emoji shown as an emoji (Unicode's emoji presentation): drawn from the colour font, even
    // where the row's own font has a black-and-white glyph for it.
    ColourEmoji,
    // Characters that no installed font has: drawn as the row font's box, with no search of every
    // installed family for them.
    Missing,
};

struct FontRun {
    std::size_t start = 0; // in UTF-16 code units
    std::size_t length = 0;
    RunFont font = RunFont::ColourEmoji;

    friend bool operator==(const FontRun&, const FontRun&) = default;
};

// The runs of text that need a font of their own, in order, neighbours of one kind joined.
// An emoji run is a whole emoji sequence: a character shown as emoji by default or asked for with
// U+FE0F, keycaps, flags, skin tones, tags and ZWJ sequences. covered says whether some installed
// font has a character; characters that draw nothing themselves (joiners, selectors) never count
// as missing.
std::vector<FontRun> findFontRuns(std::u16string_view text, const std::function<bool(char32_t)>& covered);

// The emoji of one character, those emoticons use most first: faces, hands, hearts and people, the
// older symbols and dingbats, then the other pictographs; those shown as text by default followed
// by U+FE0F.
std::vector<std::u32string> commonEmoji();

} // namespace zembrel::platform::qt
