#pragma once

#include <cstddef>
#include <string_view>

namespace zembrel::platform {

// Wrapping one unbroken run of text costs time that grows with the square of its length: a
// hundred thousand characters take a third of a second, a megabyte line would freeze the window.
// Both entry boxes refuse longer text however it comes: from the program, typed, pasted or
// dropped.
inline constexpr std::size_t kEntryBoxMaxUnits = 100'000;

// Throws Failure with number, the system's own error number for "too long", where text is longer
// than the entry box takes.
void requireFitsEntryBox(std::u16string_view text, long number);
// The same for text of length units.
void requireFitsEntryBox(std::size_t length, long number);

} // namespace zembrel::platform
