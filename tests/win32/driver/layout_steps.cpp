/*
 * Checks the freshly opened window against the form's layout data, stopping at the first
 * difference. The title and client area come first, then each control in layout order, and last
 * the keyboard focus. The layout's measures are scaled to pixels with one DPI value for both
 * directions. Nothing is polled after waitForApp(), so the window must already be in its opening
 * state, untouched by other steps.
 */
#include <windows.h>

#include <string>

#include "app_window.h"
#include "layout_pixels.h"
#include "steps.h"
#include "text.h"
#include "ui/form1.h"

// The window as it opens: the layout's places at the system DPI, the controls' kinds, captions
// and tab order, and the focus on the first control.
namespace zembrel::win32_driver {

namespace {

using platform::ControlKind;

// Folder and file lists share a window class, so the class check alone cannot tell one from the
// other.
const wchar_t* classOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::DriveList: return L"ComboBox";
    case ControlKind::FolderList:
    case ControlKind::FileList: return L"ListBox";
    case ControlKind::EntryList: return L"SysListView32";
    case ControlKind::EntryBox: return L"Edit";
    case ControlKind::Button: return L"Button";
    }
    return L"";
}

// Gives position, then size: left 8, top 10, right 108, bottom 40 reads "8,10 100x30".
std::wstring rectText(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
           std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top);
}

int systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void expectPlace(HWND main, HWND child, const platform::ControlLayout& placement, int dpi, std::size_t index)
{
    RECT got{};
    GetWindowRect(child, &got);
    // GetWindowRect() answers in screen coordinates, while the layout counts from the main
    // window's client area. The 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&got), 2);
    const auto place = test_data::pixelsAt(placement.rect, dpi);
    const RECT want{place.left, place.top, place.left + place.width, place.top + place.height};
    // A drop-down list's own height is the font's, whatever the layout asks.
    const bool heightCounts = placement.kind != ControlKind::DriveList;
    if (got.left != want.left || got.top != want.top || got.right - got.left != want.right - want.left ||
        (heightCounts && got.bottom - got.top != want.bottom - want.top))
        fail(L"control " + std::to_wstring(index) + L" is at " + rectText(got) + L", not " + rectText(want));
}

} // namespace

void layout(const Args&)
{
    const App app = waitForApp();
    const auto& form = ui::form1Layout();
    const int dpi = systemDpi();

    if (windowText(app.main) != std::wstring(form.title.begin(), form.title.end()))
        fail(L"the window is titled " + quoted(windowText(app.main)));
    RECT client{};
    GetClientRect(app.main, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    if (client.right != test_data::pixelsAt(form.clientWidth, dpi) ||
        client.bottom != test_data::pixelsAt(form.clientHeight, dpi))
        fail(L"the client area is " + rectText(client) + L" at " + std::to_wstring(dpi) + L" dpi");

    const auto count = form.controls.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& placement = form.controls[i];
        HWND child = control(app, i);
        if (className(child) != classOf(placement.kind))
            fail(L"control " + std::to_wstring(i) + L" is a " + quoted(className(child)));
        expectPlace(app.main, child, placement, dpi, i);
        if (placement.kind == ControlKind::Button &&
            windowText(child) != std::wstring(placement.caption.begin(), placement.caption.end()))
            fail(L"button " + std::to_wstring(i) + L" says " + quoted(windowText(child)));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        // Both wanted bits must be set, hence the comparison with the whole mask. The Tab check
        // below builds on this, since GetNextDlgTabItem() passes over hidden, disabled and
        // non-tab-stop controls.
        if ((style & (WS_TABSTOP | WS_VISIBLE)) != (WS_TABSTOP | WS_VISIBLE) || (style & WS_DISABLED) != 0)
            fail(L"control " + std::to_wstring(i) + L" is not a visible, enabled tab stop");
        // The remainder wraps the order round: with 8 controls, Tab from number 7 must lead to (7
        // + 1) % 8 = 0.
        if (GetNextDlgTabItem(app.main, child, FALSE) != control(app, (i + 1) % count))
            fail(L"Tab from control " + std::to_wstring(i) + L" does not go to the next one");
        if (placement.kind == ControlKind::EntryBox) {
            // Long text wraps: no horizontal scrolling of any kind; Enter breaks the line.
            const DWORD wanted = ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL;
            if ((style & wanted) != wanted || (style & (WS_HSCROLL | ES_AUTOHSCROLL)) != 0)
                fail(L"the entry box does not wrap with a vertical scroll bar only");
        }
    }

    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // GetFocus() sees only the calling thread's focus, so the program's thread is asked about by
    // its ID. The call fails unless cbSize is set beforehand.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(app.main, nullptr), &thread) ||
        thread.hwndFocus != control(app, ui::control::Drive1))
        fail(L"the focus is not on the drive list");
    say(L"layout ok at " + std::to_wstring(dpi) + L" dpi: " + rectText(client));
}

} // namespace zembrel::win32_driver
