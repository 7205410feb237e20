/*
 * Finds the program's main window and exchanges messages with it and its controls from the
 * driver's own process. waitForApp() polls until the window is ready and returns an App, from
 * which control() gets child handles for the other calls. Reads go through sendTo(), which waits a
 * limited time for the answer, while postNotification() only queues its message and returns before
 * the program has acted on it, so a caller that expects a change must poll for it.
 */
#include "app_window.h"

#include "platform/win32/win32_control_ids.h"
#include "text.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

namespace {

namespace ids = platform::win32;

constexpr std::size_t kControlCount = ui::control::Command2 + 1;

std::vector<HWND> mainWindows()
{
    std::vector<HWND> found;
    HWND after = nullptr;
    // Passing the last hit as AFTER makes the search go on behind it; null ends the loop.
    while ((after = FindWindowExW(nullptr, after, ids::kMainWindowClass, nullptr)) != nullptr)
        found.push_back(after);
    return found;
}

bool hasAllControls(HWND main)
{
    // The main window can be found before its children exist, so every index from 0 through
    // Command2 is looked up.
    for (std::size_t i = 0; i < kControlCount; ++i) {
        if (GetDlgItem(main, ids::controlId(i)) == nullptr)
            return false;
    }
    return true;
}

// Serves list boxes and combo boxes alike through their three message numbers. For these standard
// messages Windows copies the string into this process's buffer. An error answer of -1 as the
// count gives an empty list, and as an item's text an empty string.
template <UINT Count, UINT TextLength, UINT Text>
std::vector<std::wstring> itemsOf(HWND list)
{
    std::vector<std::wstring> items;
    const auto count = sendTo(list, Count);
    for (LRESULT i = 0; i < count; ++i) {
        const auto index = static_cast<WPARAM>(i);
        const auto length = sendTo(list, TextLength, index);
        std::wstring item(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
        const auto got = sendTo(list, Text, index, reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

void idle(std::chrono::milliseconds span)
{
    const auto deadline = std::chrono::steady_clock::now() + span;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The cast drops fractions: 0.4 ms left becomes 0 and ends the wait. An arriving message
        // also ends the wait below early, so the rest is worked out afresh each round.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

HWND findMainWindow()
{
    const auto windows = mainWindows();
    return windows.empty() ? nullptr : windows.front();
}

App waitForApp()
{
    HWND main = nullptr;
    const bool up = pollUntil([&] {
        const auto windows = mainWindows();
        if (windows.size() > 1)
            fail(std::to_wstring(windows.size()) +
                 L" Zembrel main windows are open: one is left over from an earlier test");
        main = windows.empty() ? nullptr : windows.front();
        return main != nullptr && IsWindowVisible(main) && hasAllControls(main);
    });
    // MAIN still holds what the last poll found, which tells the two failures apart.
    if (!up) {
        fail(main == nullptr ? L"no window of class ZembrelMainWindow appeared"
                             : L"the main window did not become visible with all its controls");
    }
    if (windowText(main) != L"Zembrel")
        fail(L"the main window's title is " + quoted(windowText(main)) + L", want \"Zembrel\"");
    App app;
    app.main = main;
    GetWindowThreadProcessId(main, &app.processId);
    return app;
}

HWND control(const App& app, std::size_t index)
{
    HWND found = GetDlgItem(app.main, ids::controlId(index));
    if (found == nullptr)
        fail(L"the main window has no control with ID " + std::to_wstring(ids::controlId(index)));
    return found;
}

LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // The return value says only whether an answer came; the answer is in RESULT, where 0 is
    // valid. The final cast keeps a control's -1 negative.
    if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result) == 0) {
        fail(L"message " + hex(message) + L" to window " + hex(reinterpret_cast<UINT_PTR>(window)) +
             L" got no answer within 5 s (error " + std::to_wstring(GetLastError()) + L")");
    }
    return static_cast<LRESULT>(result);
}

void postNotification(const App& app, std::size_t index, WORD code)
{
    HWND from = control(app, index);
    const auto id = static_cast<WORD>(ids::controlId(index));
    if (!PostMessageW(app.main, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from)))
        fail(L"could not post WM_COMMAND to the main window");
}

std::wstring windowText(HWND window)
{
    // GetWindowTextW cannot read a control's text in another process, so the messages are sent
    // directly. For "Zembrel" the buffer gets 7 + 1 units, and the resize drops the NUL.
    const auto length = sendTo(window, WM_GETTEXTLENGTH);
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    const auto got = sendTo(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    return std::wstring(name, static_cast<std::size_t>(length < 0 ? 0 : length));
}

std::vector<std::wstring> listBoxItems(HWND listBox)
{
    return itemsOf<LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT>(listBox);
}

std::vector<std::wstring> comboBoxItems(HWND comboBox)
{
    return itemsOf<CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT>(comboBox);
}

} // namespace zembrel::win32_driver
