#include "platform/win32/win32_entry_list.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/win32/win32_control_ids.h"
#include "platform/win32/win32_list_find.h"
#include "platform/win32/win32_list_view_keys.h"

namespace zembrel::platform::win32 {

Win32EntryList::Win32EntryList(std::size_t control, HWND parent, const PixelRect& rect)
    : Win32Control(control, createChildControl({.windowClass = WC_LISTVIEWW,
                                                .style = LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                                          LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                                                .exStyle = WS_EX_CLIENTEDGE,
                                                .parent = parent,
                                                .control = control,
                                                .rect = rect}))
{
    ListView_SetExtendedListViewStyle(handle(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    pickFirstRowOnFirstArrow(handle());
    RECT client{};
    GetClientRect(handle(), &client);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The whole width but the vertical scroll bar's, which a long list brings.
    column.cx = std::max<int>(0, client.right - GetSystemMetrics(SM_CXVSCROLL));
    ListView_InsertColumn(handle(), 0, &column);
}

void Win32EntryList::clear()
{
    setEntries({}, {});
}

void Win32EntryList::setEntries(text::EntryStore entries, std::u16string_view source)
{
    // The view counts its rows in an int.
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("too many entries");
    std::u16string from(source);
    store_ = std::move(entries);
    source_ = std::move(from);
    // A list loaded afresh starts at its top with no row selected or focused: a virtual list
    // keeps its rows' states and its place by number, whatever the rows now hold.
    ListView_SetItemState(handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(handle(), -1);
    ListView_SetItemCountEx(handle(), static_cast<int>(store_.size()), LVSICF_NOSCROLL);
    if (store_.size() > 0)
        ListView_EnsureVisible(handle(), 0, FALSE);
}

std::ptrdiff_t Win32EntryList::selectedIndex() const
{
    const int index = ListView_GetNextItem(handle(), -1, LVNI_SELECTED);
    return index < 0 || static_cast<std::size_t>(index) >= store_.size() ? npos : index;
}

std::u16string Win32EntryList::item(std::ptrdiff_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= store_.size())
        return {};
    return store_.at(static_cast<std::size_t>(index));
}

namespace {

// What CompareStringOrdinal does to ignore case: the system's uppercase of each unit.
char16_t upperUnit(char16_t unit)
{
    return static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(unit)))));
}

} // namespace

LRESULT Win32EntryList::onNotify(NMHDR& header)
{
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
        const auto row = static_cast<std::size_t>(info.item.iItem);
        if ((info.item.mask & LVIF_TEXT) != 0 && info.item.pszText != nullptr && info.item.cchTextMax > 0) {
            // The view gives a buffer of its own size; a longer entry is cut to fit.
            const auto text = row < store_.size() ? store_.head(row, static_cast<std::size_t>(info.item.cchTextMax - 1))
                                                  : std::u16string();
            const auto length = std::min(text.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
            std::copy_n(text.data(), length, info.item.pszText);
            info.item.pszText[length] = L'\0';
        }
        return 0;
    }
    case LVN_ODFINDITEMW: {
        // Typing in the list jumps to the next entry that starts with what was typed.
        // The system's own typing search asks with LVFI_PARTIAL, without LVFI_STRING.
        const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
        if (find.lvfi.psz == nullptr)
            return -1;
        return static_cast<LRESULT>(findEntry(store_, find.iStart, reinterpret_cast<const char16_t*>(find.lvfi.psz),
                                              listFindOf(find.lvfi.flags), upperUnit));
    }
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_SELECTED) != 0 &&
            (change.uOldState & LVIS_SELECTED) == 0 && change.iItem >= 0)
            raise(ControlEvent::EntrySelected);
        return 0;
    }
    default: return 0;
    }
}

} // namespace zembrel::platform::win32
