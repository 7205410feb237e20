/*
 * Builds the texts of a report and the Failure objects that carry them. A name or path is first
 * cut into pieces, one for each character, holding the character or its visible escape together
 * with its width in columns. escapedName joins the pieces as they are, while shownPath also wraps
 * them, so a line break cannot fall inside an escape or a surrogate pair. throwFailure and
 * outOfMemoryFailure pack a sentence and the system's text into a Failure, which reportText later
 * turns into the full message.
 */
#include "platform/messages.h"

#include <string>
#include <utility>
#include <vector>

#include "text/file_name.h"
#include "text/surrogates.h"
#include "text/utf8.h"

namespace zembrel::platform {

namespace {

// Numbers and character-set names are ASCII.
std::u16string ascii(std::string_view text)
{
    return {text.begin(), text.end()};
}

bool needsEscape(char32_t c) noexcept
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F ||
        (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::u16string escapeOf(char32_t c)
{
    switch (c) {
    case u'\n':
        return u"\\n";
    case u'\r':
        return u"\\r";
    case u'\t':
        return u"\\t";
    default:
        break;
    }
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    // Four digits are enough because needsEscape picks nothing above U+2069. For U+202E the shifts
    // run 12, 8, 4, 0 and append 2, 0, 2, E.
    const int digits = c < 0x100 ? 2 : 4;
    std::u16string escape = digits == 2 ? u"\\x" : u"\\u";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        escape += kHex[(c >> shift) & 0xF];
    return escape;
}

// Columns a character takes in a report's font: two for the East Asian wide and full-width
// ranges and the emoji, one for the rest.
std::size_t columnsOf(char32_t c) noexcept
{
    // The last test has no upper end, so ideographs of the supplementary planes, from U+20000 on,
    // count as two columns as well.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300;
    return wide ? 2 : 1;
}

// What a report shows for one character of a name: the character or its escape.
struct Piece {
    std::u16string text;
    std::size_t columns;
    // A line may break after this piece; set for both slashes, whichever the platform uses.
    bool separator;
};

// The character at text[i] (a surrogate pair whole) and how many units it takes.
std::pair<char32_t, std::size_t> characterAt(std::u16string_view text, std::size_t i) noexcept
{
    const char16_t unit = text[i];
    if (text::utf16::isHighSurrogate(unit) && i + 1 < text.size() && text::utf16::isLowSurrogate(text[i + 1]))
        return {text::utf16::decodePair(unit, text[i + 1]), 2};
    return {unit, 1};
}

std::vector<Piece> piecesOf(std::u16string_view name)
{
    const auto shown = text::displayName(name);
    std::vector<Piece> pieces;
    pieces.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size();) {
        const auto [c, units] = characterAt(shown, i);
        if (needsEscape(c)) {
            auto escape = escapeOf(c);
            // An escape is pure ASCII, so its length is its width: "\x1B" takes four columns.
            const std::size_t columns = escape.size();
            pieces.push_back({std::move(escape), columns, false});
        } else {
            pieces.push_back({shown.substr(i, units), columnsOf(c), c == u'/' || c == u'\\'});
        }
        i += units;
    }
    return pieces;
}

std::u16string describe(std::u16string_view sentence, std::u16string_view systemText)
{
    std::u16string description(sentence);
    if (!systemText.empty()) {
        description += u'\n';
        description += systemText;
    }
    return description;
}

} // namespace

namespace message {

std::u16string unknownCharset(std::string_view charset)
{
    std::u16string text = u"文字コード「";
    text::decodeUtf8(charset, text);
    return text + u"」に対応していません。";
}

std::u16string unreadableCodePage(unsigned codePage)
{
    return u"このシステムのコード ページ " + ascii(std::to_string(codePage)) + u" ではファイルを読めません。";
}

std::u16string fileTooLarge(std::uint64_t limit)
{
    // Shifting by 20 turns bytes into whole units of 1,048,576, rounded down: 67,108,864 is shown
    // as 64.
    return u"このファイルは大きすぎるので読み込みません（" + ascii(std::to_string(limit >> 20)) +
        u" MB まで）。";
}

std::u16string lineOf(std::u16string_view path, std::size_t line)
{
    return std::u16string(path) + u"（" + ascii(std::to_string(line)) + u" 行目）";
}

std::u16string tooLongForEntryBox(std::size_t limit)
{
    return u"この項目は長すぎて入力欄に入りません（" + ascii(std::to_string(limit)) + u" 文字まで）。";
}

std::u16string escapedName(std::u16string_view name)
{
    std::u16string escaped;
    for (const auto& piece : piecesOf(name))
        escaped += piece.text;
    return escaped;
}

std::u16string shownPath(std::u16string_view path, std::size_t columns)
{
    const auto pieces = piecesOf(path);
    std::u16string shown;
    std::size_t width = 0;
    // Where the current line may break after a separator, and its width up to there.
    std::size_t breakAt = std::u16string::npos;
    std::size_t widthAtBreak = 0;
    for (const auto& piece : pieces) {
        // The test for a non-empty line keeps a piece wider than columns from leaving an empty
        // line before it.
        if (width + piece.columns > columns && width > 0) {
            // A separator is used only if it leaves the line at least half full: at 56 columns,
            // one ending at column 28 or later. After an earlier one the line is broken at the
            // width instead.
            if (breakAt != std::u16string::npos && widthAtBreak * 2 >= columns) {
                shown.insert(breakAt, 1, u'\n');
                // The text after the separator has moved to the new line and still counts: at
                // width 55 with the break at 40, 15 columns are already taken.
                width -= widthAtBreak;
            } else {
                shown += u'\n';
                width = 0;
            }
            // The old position now belongs to a finished line; breaking there again would insert a
            // second newline at the same place.
            breakAt = std::u16string::npos;
        }
        shown += piece.text;
        width += piece.columns;
        if (piece.separator) {
            breakAt = shown.size();
            widthAtBreak = width;
        }
    }
    return shown;
}

std::u16string reportText(const Failure& failure)
{
    auto text = u"エラー " + ascii(std::to_string(failure.number())) + u"\n\n" + failure.description();
    if (!failure.subject().empty())
        text += u"\n\n対象: " + shownPath(failure.subject(), kReportPathColumns);
    return text;
}

} // namespace message

void throwFailure(long number, std::u16string_view sentence, std::u16string_view systemText,
                  std::u16string_view subject)
{
    throw Failure(number, describe(sentence, systemText), std::u16string(subject));
}

Failure outOfMemoryFailure(long number, std::u16string_view systemText, std::u16string_view subject)
{
    // Returns the Failure instead of throwing it, leaving that to the caller.
    return Failure(number, describe(message::kOutOfMemory, systemText), std::u16string(subject));
}

} // namespace zembrel::platform
