#pragma once

#include "platform/controls.h"
#include "platform/win32/win32_control.h"

namespace zembrel::platform::win32 {

// A multi-line edit that wraps long text, with a vertical scroll bar only; Enter breaks the
// line, Tab moves on. Holds at most kEntryBoxMaxUnits: text that would make it longer, typed or
// pasted, is refused and reported, and the box keeps what it had.
class Win32EntryBox final : public EntryBox, public Win32Control {
public:
    Win32EntryBox(std::size_t control, HWND parent, const PixelRect& rect);

    std::u16string text() const override;
    void setText(std::u16string_view text) override;

    // EN_MAXTEXT: a typed character found the box full.
    void onCommand(WORD code) override;
    // Whether the clipboard's text fits in place of the selection; reports it where not.
    bool admitsPaste() const;

private:
    void reportTooLong(std::size_t length) const;
};

} // namespace zembrel::platform::win32
