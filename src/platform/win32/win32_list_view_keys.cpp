/*
 * Subclasses a list view so that Up or Down with nothing selected focuses, selects and shows row
 * 0; other messages go on to the list view.
 */
#include "platform/win32/win32_list_view_keys.h"

#include <commctrl.h>

namespace zembrel::platform::win32 {

namespace {

LRESULT CALLBACK firstArrow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &firstArrow, id);
    // GetKeyState is negative while a key is held, so arrows with Ctrl or Shift pass through.
    if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0 && ListView_GetSelectedCount(window) == 0 && ListView_GetItemCount(window) > 0) {
        ListView_SetItemState(window, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        ListView_EnsureVisible(window, 0, FALSE);
        // Passed on, a Down would move straight from row 0 to row 1.
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void pickFirstRowOnFirstArrow(HWND listView)
{
    SetWindowSubclass(listView, &firstArrow, 0, 0);
}

} // namespace zembrel::platform::win32
