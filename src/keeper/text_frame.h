#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How the program hands its text to the keeper over a pipe: the length in decimal, a newline,
// then the bytes. The keeper serves nothing unless all of them arrived, so a program that dies
// while writing leaves no cut-off text on the clipboard.
namespace zembrel::keeper {

std::string frameText(std::string_view text);

// The text of a whole frame, or nothing when the input is not exactly one frame.
std::optional<std::string_view> unframeText(std::string_view input);

// The longest first line of a frame, newline included.
inline constexpr std::size_t maxFrameHeader = 21;

// The text's length that a frame's first line (without its newline) gives, or nothing when it
// is not a length; lets a reader take the text straight into a buffer of its size.
std::optional<std::size_t> frameLength(std::string_view header);

} // namespace zembrel::keeper
