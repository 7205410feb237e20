#pragma once

#include <string_view>

#include "platform/win32/win32_control.h"

namespace zembrel::platform::win32 {

// A push button raises pressed, by mouse, Space or Enter.
class Win32Button final : public Win32Control {
public:
    Win32Button(std::size_t control, std::u16string_view caption, HWND parent, const PixelRect& rect);

    void onCommand(WORD code) override;
    void onEnter() override;
};

} // namespace zembrel::platform::win32
