#pragma once

#include "platform/controls.h"
#include "platform/win32/win32_control.h"
#include "text/entry_store.h"

namespace zembrel::platform::win32 {

// A virtual list view of one column: the entries stay in the store and the view asks for the
// few rows it shows, which alone are decoded, so a million entries cost no more to show than ten.
class Win32EntryList final : public EntryList, public Win32Control {
public:
    Win32EntryList(std::size_t control, HWND parent, const PixelRect& rect);

    void clear() override;
    void setEntries(text::EntryStore entries, std::u16string_view source) override;
    std::u16string source() const override { return source_; }
    std::ptrdiff_t selectedIndex() const override;
    std::u16string item(std::ptrdiff_t index) const override;

    LRESULT onNotify(NMHDR& header) override;

private:
    text::EntryStore store_;
    std::u16string source_;
};

} // namespace zembrel::platform::win32
