#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/win32/win32_control.h"
#include "platform/win32/win32_folder_reader.h"

namespace zembrel::platform::win32 {

// The folders from the root down to the open one, then the open one's subfolders, indented by
// depth. A folder opens on double click or Enter; a mere highlight changes nothing. The folders
// down to the open one, and the open one, show the system's opened folder; the subfolders its
// closed one. Its listings hold the files that match filePattern, for the file list.
class Win32FolderList final : public FolderList, public Win32Control {
public:
    Win32FolderList(std::size_t control, std::u16string filePattern, HWND parent, const PixelRect& rect);
    ~Win32FolderList() override;

    std::u16string path() const override;
    const FolderListing& listing() const override;
    void setPath(std::u16string_view path) override;
    void openNearest(std::u16string_view path) override;

    void setFont(HFONT font) override;
    void onCommand(WORD code) override;
    void onDrawItem(const DRAWITEMSTRUCT& item) override;
    void onEnter() override;

private:
    // Reads the folder first, so a failure leaves the list as it was.
    void show(const std::u16string& folder);
    void openSelected();

    std::vector<std::u16string> paths_; // one for each item
    std::size_t openRows_ = 0;          // the first items: the root down to the open folder
    HICON openIcon_ = nullptr;          // nullptr where the system has none
    HICON closedIcon_ = nullptr;
    int iconSize_ = 0;
    std::u16string filePattern_;
    // The open folder's reading, and with it the open folder.
    Win32FolderListing listing_;
    int indent_ = 12;
};

} // namespace zembrel::platform::win32
