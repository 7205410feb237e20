#include "platform/qt/font_runs.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <utility>

#include "text/surrogates.h"

namespace zembrel::platform::qt {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

// Code points of a UTF-16 text, a lone surrogate standing for itself.
class CodePoints {
public:
    explicit CodePoints(std::u16string_view text) : text_(text) {}

    bool atEnd(std::size_t at) const { return at >= text_.size(); }

    char32_t at(std::size_t at) const
    {
        if (atEnd(at))
            return 0;
        const char16_t unit = text_[at];
        if (text::utf16::isHighSurrogate(unit) && at + 1 < text_.size()) {
            const char16_t low = text_[at + 1];
            if (text::utf16::isLowSurrogate(low))
                return text::utf16::decodePair(unit, low);
        }
        return unit;
    }

    static std::size_t width(char32_t c) { return text::utf16::needsPair(c) ? 2 : 1; }

private:
    std::u16string_view text_;
};

bool has(char32_t c, UProperty property)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), property) != 0;
}

bool isKeycapBase(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*';
}

bool isTag(char32_t c)
{
    return c >= 0xE0020 && c <= 0xE007F;
}

// The length of the emoji sequence at at, or 0 where no emoji is shown there.
std::size_t emojiAt(const CodePoints& text, std::size_t at)
{
    const char32_t first = text.at(at);
    std::size_t next = at + CodePoints::width(first);
    if (isKeycapBase(first)) {
        std::size_t keycap = next;
        if (text.at(keycap) == kEmojiPresentation)
            ++keycap;
        return text.at(keycap) == kKeycap ? keycap + 1 - at : 0;
    }
    const char32_t after = text.atEnd(next) ? 0 : text.at(next);
    const bool shown = (has(first, UCHAR_EMOJI_PRESENTATION) && after != kTextPresentation) ||
                       (has(first, UCHAR_EMOJI) && after == kEmojiPresentation);
    if (!shown)
        return 0;
    if (has(first, UCHAR_REGIONAL_INDICATOR) && has(after, UCHAR_REGIONAL_INDICATOR))
        return next + CodePoints::width(after) - at;
    // What joins on: selectors, skin tones, keycaps, tags, and each ZWJ with the emoji after it.
    while (!text.atEnd(next)) {
        const char32_t c = text.at(next);
        if (c == kEmojiPresentation || c == kKeycap || isTag(c) || has(c, UCHAR_EMOJI_MODIFIER)) {
            next += CodePoints::width(c);
        } else if (c == kZeroWidthJoiner) {
            const char32_t joined = text.at(next + 1);
            if (text.atEnd(next + 1) || !has(joined, UCHAR_EXTENDED_PICTOGRAPHIC))
                break;
            next += 1 + CodePoints::width(joined);
        } else {
            break;
        }
    }
    return next - at;
}

// Characters shared by every script (spaces, punctuation, marks): Qt gives them the script of
// their neighbours, and so the search for a font of that script.
bool isShared(char32_t c)
{
    UErrorCode error = U_ZERO_ERROR;
    const auto script = uscript_getScript(static_cast<UChar32>(c), &error);
    return U_SUCCESS(error) && (script == USCRIPT_COMMON || script == USCRIPT_INHERITED);
}

bool drawsNothing(char32_t c)
{
    return c < 0x20 || has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

void append(std::vector<FontRun>& runs, std::size_t start, std::size_t length, RunFont font)
{
    if (!runs.empty() && runs.back().font == font && runs.back().start + runs.back().length == start)
        runs.back().length += length;
    else
        runs.push_back({start, length, font});
}

} // namespace

std::vector<FontRun> findFontRuns(std::u16string_view text, const std::function<bool(char32_t)>& covered)
{
    std::vector<FontRun> runs;
    const CodePoints points(text);
    std::size_t at = 0;
    // Where the shared characters before at begin, back to the last run or character of a script.
    std::size_t shared = 0;
    while (!points.atEnd(at)) {
        if (const auto emoji = emojiAt(points, at); emoji > 0) {
            append(runs, at, emoji, RunFont::ColourEmoji);
            at += emoji;
            shared = at;
            continue;
        }
        const char32_t c = points.at(at);
        const auto width = CodePoints::width(c);
        if (!drawsNothing(c) && !covered(c)) {
            // The shared characters on both sides go with it, drawn by the row's font.
            std::size_t end = at + width;
            while (!points.atEnd(end) && emojiAt(points, end) == 0 && isShared(points.at(end)) &&
                   covered(points.at(end)))
                end += CodePoints::width(points.at(end));
            append(runs, shared, end - shared, RunFont::Missing);
            at = end;
            shared = at;
            continue;
        }
        at += width;
        if (!isShared(c))
            shared = at;
    }
    return runs;
}

std::vector<std::u32string> commonEmoji()
{
    // The blocks most used first: faces, then hands, hearts and people, then the rest.
    constexpr std::pair<char32_t, char32_t> kBlocks[] = {
        {0x1F600, 0x1F64F}, {0x1F440, 0x1F4AF}, {0x2600, 0x27BF},   {0x1F900, 0x1F9FF}, {0x1F300, 0x1F43F},
        {0x1F4B0, 0x1F5FF}, {0x1F680, 0x1F6FF}, {0x1FA70, 0x1FAFF}, {0x2B00, 0x2BFF},   {0x2300, 0x23FF}};
    std::vector<std::u32string> emoji;
    for (const auto& [first, last] : kBlocks) {
        for (char32_t c = first; c <= last; ++c) {
            if (!has(c, UCHAR_EMOJI) || has(c, UCHAR_EMOJI_MODIFIER))
                continue;
            if (has(c, UCHAR_EMOJI_PRESENTATION))
                emoji.push_back(std::u32string(1, c));
            else
                emoji.push_back(std::u32string{c, kEmojiPresentation});
        }
    }
    return emoji;
}

} // namespace zembrel::platform::qt
