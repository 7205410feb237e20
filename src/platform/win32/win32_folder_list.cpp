/*
 * Fills and draws an owner-drawn list box that shows a folder's ancestors and subfolders as one
 * indented list. Double click and Enter end in openSelected, which goes through setPath to show;
 * openNearest reaches show as well, through platform::openNearest. show reads the folder, rebuilds
 * the rows and then replaces paths_, openRows_ and listing_ together. Painting relies on that:
 * onDrawItem takes the depth from the item data and picks the icon by comparing the row with
 * openRows_.
 */
#include "platform/win32/win32_folder_list.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include <utility>

#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/nearest_folder.h"
#include "platform/path_join.h"
#include "platform/win32/win32_folder_reader.h"
#include "platform/win32/win32_path.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

// The system's small picture of a folder (SIID_FOLDER, SIID_FOLDEROPEN), ours to destroy; or
// nullptr. Where the system answers without an icon (Wine), the same picture from shell32's
// resources, where the closed folder has had the number 4 and the opened one 5 since Windows 95.
HICON stockIcon(SHSTOCKICONID id, int resource)
{
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof info;
    if (SUCCEEDED(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info)) && info.hIcon != nullptr)
        return info.hIcon;
    std::array<wchar_t, MAX_PATH> shell32{};
    const UINT length = GetSystemDirectoryW(shell32.data(), MAX_PATH);
    // The appended name takes 12 characters and its terminator one more. A result longer than the
    // buffer, which is how GetSystemDirectoryW asks for more room, is turned away here too.
    if (length == 0 || length + 13 > MAX_PATH)
        return nullptr;
    wcscpy(shell32.data() + length, L"\\shell32.dll");
    HICON small = nullptr;
    // A negative index makes ExtractIconExW look the icon up by resource number instead of by
    // position.
    return ExtractIconExW(shell32.data(), -resource, nullptr, &small, 1) == 1 ? small : nullptr;
}

std::u16string withoutTrailingSeparator(std::u16string path)
{
    // Measured before the loop shortens path, so a separator that belongs to the root is kept.
    const auto rootLength = rootOf(path).size();
    while (path.size() > rootLength && path.back() == kSeparator)
        path.pop_back();
    return path;
}

} // namespace

// LBS_HASSTRINGS makes the owner-drawn box keep its strings, which onDrawItem reads back. Without
// LBS_SORT the rows stay in the order added, as paths_ needs.
Win32FolderList::Win32FolderList(std::size_t control, std::u16string filePattern, HWND parent,
                                 const PixelRect& rect)
    : Win32Control(control, createChildControl({.windowClass = WC_LISTBOXW,
                                                .style = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                                                          LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                                                .exStyle = WS_EX_CLIENTEDGE,
                                                .parent = parent,
                                                .control = control,
                                                .rect = rect})),
      openIcon_(stockIcon(SIID_FOLDEROPEN, 5)),
      closedIcon_(stockIcon(SIID_FOLDER, 4)),
      iconSize_(GetSystemMetrics(SM_CXSMICON)),
      filePattern_(std::move(filePattern))
{
}

Win32FolderList::~Win32FolderList()
{
    for (const HICON icon : {openIcon_, closedIcon_}) {
        if (icon != nullptr)
            DestroyIcon(icon);
    }
}

std::u16string Win32FolderList::path() const
{
    return listing_.path;
}

void Win32FolderList::setPath(std::u16string_view path)
{
    show(withoutTrailingSeparator(fullPathName(path)));
    raise(ControlEvent::PathChanged);
}

// Unlike setPath, raises no PathChanged itself.
void Win32FolderList::openNearest(std::u16string_view path)
{
    auto folder = withoutTrailingSeparator(fullPathName(path));
    const auto open = [this](const std::u16string& f) { show(f); };
    const auto parentOf = [](const std::u16string& f) -> std::optional<std::u16string> {
        const auto chain = foldersDownTo(f);
        if (chain.size() < 2)
            return std::nullopt;
        // The chain ends with the folder itself, so its parent is the last but one: of three
        // entries, the one at index 1. The root alone gives a chain of one and thus no parent.
        return chain[chain.size() - 2];
    };
    if (!platform::openNearest(folder, open, parentOf)) {
        // Nothing readable at all: an empty list on the root.
        listing_ = Win32FolderListing();
        listing_.path = folder;
    }
}

const FolderListing& Win32FolderList::listing() const
{
    return listing_;
}

void Win32FolderList::setFont(HFONT font)
{
    // Text metrics describe the font selected into the device context, so font is selected for the
    // measuring and the old one put back before the release.
    Win32Control::setFont(font);
    const HDC dc = GetDC(handle());
    const auto old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
    indent_ = metrics.tmAveCharWidth * 2;
    const int icons = openIcon_ != nullptr || closedIcon_ != nullptr ? iconSize_ : 0;
    // The taller of text and icon, plus 2 pixels: text of 13 and icons of 16 give rows of 18.
    SendMessageW(handle(), LB_SETITEMHEIGHT, 0, std::max<int>(metrics.tmHeight, icons) + 2);
}

void Win32FolderList::onCommand(WORD code)
{
    if (code == LBN_DBLCLK)
        openSelected();
}

void Win32FolderList::onEnter()
{
    openSelected();
}

void Win32FolderList::openSelected()
{
    const auto index = SendMessageW(handle(), LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= paths_.size())
        return;
    // A copy, because show replaces paths_ while this path is being opened.
    const auto target = paths_[static_cast<std::size_t>(index)];
    guard([this, &target] { setPath(target); });
}

void Win32FolderList::show(const std::u16string& folder)
{
    auto listing = readFolder(folder, filePattern_, message::kCannotOpenFolder);
    const auto chain = foldersDownTo(folder);

    std::vector<std::u16string> paths;
    paths.reserve(chain.size() + listing.subfolders.size());
    SendMessageW(handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
    // Adds the row and its path together, so that a row's number is also its index in paths_. The
    // depth travels as item data.
    const auto add = [this, &paths](std::u16string_view name, std::u16string itemPath, std::size_t depth) {
        const auto index = SendMessageW(handle(), LB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(toWide(name).c_str()));
        SendMessageW(handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(depth));
        paths.push_back(std::move(itemPath));
    };
    for (std::size_t depth = 0; depth < chain.size(); ++depth)
        add(lastName(chain[depth]), chain[depth], depth);
    for (const auto& name : listing.subfolders)
        add(name, joinPath(folder, name, kSeparator), chain.size());
    // With a chain of three and two subfolders, rows 0 to 2 have depths 0 to 2, rows 3 and 4 both
    // have depth 3, and row 2, the open folder, is selected. The chain must not be empty.
    const auto open = static_cast<WPARAM>(chain.size() - 1);
    SendMessageW(handle(), LB_SETCURSEL, open, 0);
    SendMessageW(handle(), WM_SETREDRAW, TRUE, 0);
    // Only marks the box for painting; the members below are set before the rows are drawn.
    InvalidateRect(handle(), nullptr, TRUE);
    paths_ = std::move(paths);
    openRows_ = chain.size();
    listing_ = std::move(listing);
}

void Win32FolderList::onDrawItem(const DRAWITEMSTRUCT& item)
{
    // An empty list box that has the focus asks for drawing with item -1.
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));

    const auto length = SendMessageW(handle(), LB_GETTEXTLEN, item.itemID, 0);
    // Sized without the terminator: the null that LB_GETTEXT adds falls on the string's own.
    std::wstring name(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        SendMessageW(handle(), LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(name.data()));
    RECT text = item.rcItem;
    // At depth 3 with an indent of 12 the icon starts 38 pixels in; a 16-pixel icon then moves the
    // text on by 20.
    text.left += 2 + static_cast<int>(item.itemData) * indent_;
    if (const HICON icon = item.itemID < openRows_ ? openIcon_ : closedIcon_; icon != nullptr) {
        const int top = (item.rcItem.top + item.rcItem.bottom - iconSize_) / 2;
        DrawIconEx(dc, text.left, top, icon, iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
    }
    // Either icon reserves the room in all rows, so names stay aligned where the other is lacking.
    if (openIcon_ != nullptr || closedIcon_ != nullptr)
        text.left += iconSize_ + iconSize_ / 4;
    // Names are shown as they are: no '&' mnemonics, no tabs expanded.
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(dc, &item.rcItem);
}

} // namespace zembrel::platform::win32
