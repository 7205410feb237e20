#pragma once

#include "platform/controls.h"
#include "platform/win32/win32_control.h"

namespace zembrel::platform::win32 {

// A multi-line edit that wraps long text, with a vertical scroll bar only; Enter breaks the
// line, Tab moves on.
class Win32EntryBox final : public EntryBox, public Win32Control {
public:
    Win32EntryBox(std::size_t control, HWND parent, const PixelRect& rect);

    std::u16string text() const override;
    void setText(std::u16string_view text) override;
};

} // namespace zembrel::platform::win32
