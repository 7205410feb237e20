#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// The program's main window and its controls, seen from another process.
namespace zembrel::win32_driver {

using namespace std::chrono_literals;

// How long the program gets for anything it is asked to do: generous, since a slow machine
// must not fail a test, yet short enough that a hang fails it well within ctest's limit.
inline constexpr std::chrono::milliseconds kPatience = 15s;

// Lets SPAN pass while answering the messages sent to this thread's windows. Wine has a
// program that opens the clipboard first send a message to the clipboard's owner, and waits up
// to 5 s for the answer: a driver window that owns it must not keep the program waiting.
void idle(std::chrono::milliseconds span);

// Asks READY every 50 ms until it is true or LIMIT has passed; says whether it became true.
template <class Ready>
bool pollUntil(Ready ready, std::chrono::milliseconds limit = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        idle(50ms);
    }
}

struct App {
    HWND main = nullptr;
    DWORD processId = 0;
};

// Waits for the one visible main window whose controls are all made. Fails when none shows up
// or when more than one runs (a program left over from another test).
App waitForApp();

// The main window when it is there, without waiting.
HWND findMainWindow();

// The child control at layout position INDEX (see ui::control).
HWND control(const App& app, std::size_t index);

// SendMessageW with a limit, so a hung program fails the step instead of blocking it.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Tells the main window that control INDEX sent notification CODE, as the control itself does.
void postNotification(const App& app, std::size_t index, WORD code);

std::wstring windowText(HWND window);
std::wstring className(HWND window);

std::vector<std::wstring> listBoxItems(HWND listBox);
std::vector<std::wstring> comboBoxItems(HWND comboBox);

} // namespace zembrel::win32_driver
