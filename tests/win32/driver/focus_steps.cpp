#include "steps.h"

#include <windows.h>

#include <string>

#include "app_window.h"
#include "expect.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

namespace {

// The window that has the keyboard focus in the program's thread.
HWND focusOf(const App& app)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(app.main, nullptr), &info))
        fail(L"GetGUIThreadInfo failed (error " + std::to_wstring(GetLastError()) + L")");
    return info.hwndFocus;
}

std::size_t indexOf(const App& app, HWND window)
{
    for (std::size_t i = 0; i < ui::form1Layout().controls.size(); ++i) {
        if (control(app, i) == window)
            return i;
    }
    return ui::form1Layout().controls.size();
}

// The colour of the screen a few pixels outside each side of a control, in the middle.
bool ringed(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    const int inset = MulDiv(2, GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 96);
    const POINT outside[] = {{(rect.left + rect.right) / 2, rect.top - inset},
                             {(rect.left + rect.right) / 2, rect.bottom - 1 + inset},
                             {rect.left - inset, (rect.top + rect.bottom) / 2},
                             {rect.right - 1 + inset, (rect.top + rect.bottom) / 2}};
    const HDC screen = GetDC(nullptr);
    bool all = true;
    for (const auto& point : outside)
        all = all && GetPixel(screen, point.x, point.y) == GetSysColor(COLOR_HIGHLIGHT);
    ReleaseDC(nullptr, screen);
    return all;
}

} // namespace

// Presses a key in the program, where its focus is: the dialog manager and the control see it
// as they see a key from the keyboard.
void key(const Args& args)
{
    const App app = waitForApp();
    WPARAM code = 0;
    if (args[0] == L"tab")
        code = VK_TAB;
    else if (args[0] == L"down")
        code = VK_DOWN;
    else if (args[0] == L"up")
        code = VK_UP;
    else if (args[0] == L"home")
        code = VK_HOME;
    else if (args[0] == L"end")
        code = VK_END;
    else if (args[0] != L"ctrl+z")
        fail(L"no key " + quoted(args[0]) + L" (tab, down, up, home, end or ctrl+z)");
    const HWND focus = focusOf(app);
    if (focus == nullptr)
        fail(L"the program has no focused window");
    if (code == 0) {
        // What the keyboard's Ctrl+Z comes to once translated: the character ^Z, which is what
        // an edit control undoes on.
        PostMessageW(focus, WM_CHAR, 0x1A, 0x002C0001);
        sendTo(app.main, WM_NULL);
        say(L"pressed " + args[0]);
        return;
    }
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(code), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(focus, WM_KEYDOWN, code, scan | 1);
    PostMessageW(focus, WM_KEYUP, code, scan | 1 | (LPARAM{3} << 30));
    // Done once the program has taken both: a message sent after them comes back after them.
    sendTo(app.main, WM_NULL);
    say(L"pressed " + args[0]);
}

// Types TEXT where the program's focus is, one character message for each UTF-16 unit, as the
// keyboard's keys come once translated.
void typeText(const Args& args)
{
    const App app = waitForApp();
    const HWND focus = focusOf(app);
    if (focus == nullptr)
        fail(L"the program has no focused window");
    for (const wchar_t unit : args[0])
        PostMessageW(focus, WM_CHAR, unit, 1);
    sendTo(app.main, WM_NULL);
    say(L"typed " + quoted(args[0]));
}

// The focus is on control INDEX and a ring in the highlight colour surrounds it, and only it.
void focusRing(const Args& args)
{
    const App app = waitForApp();
    const auto want = static_cast<std::size_t>(std::stoul(args[0]));
    std::size_t focused = 0;
    std::size_t ringCount = 0;
    const bool ok = pollUntil([&] {
        focused = indexOf(app, focusOf(app));
        ringCount = 0;
        bool onWanted = false;
        for (std::size_t i = 0; i < ui::form1Layout().controls.size(); ++i) {
            if (ringed(control(app, i))) {
                ++ringCount;
                onWanted = onWanted || i == want;
            }
        }
        return focused == want && onWanted && ringCount == 1;
    });
    if (!ok)
        fail(L"want the focus and the one ring on control " + args[0] + L", got the focus on control " +
             std::to_wstring(focused) + L" and " + std::to_wstring(ringCount) + L" controls ringed");
    say(L"focus ring on control " + args[0]);
}

} // namespace zembrel::win32_driver
