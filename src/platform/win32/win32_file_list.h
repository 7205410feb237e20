#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/win32/win32_control.h"

namespace zembrel::platform::win32 {

// The names of one folder's files that match the pattern, sorted; selecting one, by mouse or
// arrow keys, raises file selected.
class Win32FileList final : public FileList, public Win32Control {
public:
    Win32FileList(std::size_t control, std::u16string pattern, HWND parent, const PixelRect& rect);

    std::u16string path() const override;
    void show(const FolderListing& listing) override;
    std::u16string selectedName() const override;

    void onCommand(WORD code) override;
    LRESULT onKeyToItem(WORD key) override;

private:
    std::u16string pattern_;
    std::u16string path_;
};

} // namespace zembrel::platform::win32
