#include "platform/win32/win32_file_list.h"

#include <commctrl.h>

#include <utility>
#include <vector>

#include "platform/waiting.h"
#include "platform/win32/win32_folder_reader.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

Win32FileList::Win32FileList(std::size_t control, std::u16string pattern, HWND parent, const PixelRect& rect)
    : Win32Control(control, createChildControl({.windowClass = WC_LISTBOXW,
                                                .style = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                                                         LBS_WANTKEYBOARDINPUT | WS_VSCROLL,
                                                .exStyle = WS_EX_CLIENTEDGE,
                                                .parent = parent,
                                                .control = control,
                                                .rect = rect})),
      pattern_(std::move(pattern))
{
}

std::u16string Win32FileList::path() const
{
    return path_;
}

void Win32FileList::show(const FolderListing& listing)
{
    // Only the folder list of this backend makes listings.
    const auto& read = dynamic_cast<const Win32FolderListing&>(listing);
    // Read for another pattern, the files are matched and sorted here, with the window served
    // meanwhile as while reading.
    std::vector<std::u16string> matchedHere;
    if (read.pattern != pattern_)
        matchedHere = whileServing([&] { return matchingFiles(read.files, pattern_); });
    const auto& files = read.pattern == pattern_ ? read.matching : matchedHere;
    SendMessageW(handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
    // Room for all names at once, not grown name by name.
    std::size_t characters = 0;
    for (const auto& name : files)
        characters += name.size() + 1;
    SendMessageW(handle(), LB_INITSTORAGE, files.size(), static_cast<LPARAM>(characters * sizeof(wchar_t)));
    for (const auto& name : files)
        SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(handle(), nullptr, TRUE);
    path_ = read.path;
}

std::u16string Win32FileList::selectedName() const
{
    const auto index = SendMessageW(handle(), LB_GETCURSEL, 0, 0);
    if (index < 0)
        return {};
    const auto length = SendMessageW(handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(handle(), LB_GETTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(name.data()));
    name.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return toU16(name);
}

LRESULT Win32FileList::onKeyToItem(WORD key)
{
    // The first Up or Down in a list with nothing selected picks the first file, as a click on it
    // would, wherever the caret was left.
    if ((key != VK_DOWN && key != VK_UP) || SendMessageW(handle(), LB_GETCURSEL, 0, 0) >= 0 ||
        SendMessageW(handle(), LB_GETCOUNT, 0, 0) <= 0)
        return -1;
    SendMessageW(handle(), LB_SETCURSEL, 0, 0);
    raise(ControlEvent::FileSelected);
    return -2;
}

void Win32FileList::onCommand(WORD code)
{
    if (code == LBN_SELCHANGE && SendMessageW(handle(), LB_GETCURSEL, 0, 0) >= 0)
        raise(ControlEvent::FileSelected);
}

} // namespace zembrel::platform::win32
