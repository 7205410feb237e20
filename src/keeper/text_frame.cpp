/*
 * The two ends of the pipe's framing: a size line in decimal goes before the text, and reading
 * back accepts only input whose bytes after that line number exactly what it says.
 */
#include "keeper/text_frame.h"

#include <charconv>

namespace zembrel::keeper {

std::string frameText(std::string_view text)
{
    std::string out = std::to_string(text.size());
    out += '\n';
    out += text;
    return out;
}

std::optional<std::size_t> frameLength(std::string_view header)
{
    if (header.empty() || header.size() >= maxFrameHeader)
        return std::nullopt;
    std::size_t size = 0;
    const auto* first = header.data();
    const auto* last = first + header.size();
    // All of the header must be digits: "12x" leaves end short of last, and a number too large for
    // size_t sets error.
    const auto [end, error] = std::from_chars(first, last, size);
    if (error != std::errc{} || end != last)
        return std::nullopt;
    return size;
}

std::optional<std::string_view> unframeText(std::string_view input)
{
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos)
        return std::nullopt;
    const auto size = frameLength(input.substr(0, newline));
    const auto body = input.substr(newline + 1);
    if (!size || body.size() != *size)
        return std::nullopt;
    return body;
}

} // namespace zembrel::keeper
