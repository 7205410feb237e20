/*
 * Runs blocking calls through runWhileServing while a second thread sends, posts and invalidates
 * against a real window, to see what that window still handles during the wait. The window
 * procedure records what reaches it in the fixture's Seen, through a global pointer. The fixture
 * sets the pump and that pointer once the window is up, and withdraws both before destroying it.
 */
#include "platform/win32/win32_pump.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/win32/win32_system.h"

// Nothing under Wine can hold a read back the way a file system that does not answer does (a
// pipe or a locked file is refused or fails at once), so a call that waits on an event the test
// sets stands in for it, behind the same runWhileServing the file reads go through.
namespace zembrel::platform::win32 {
namespace {

constexpr UINT kAsk = WM_APP;       // sent from another thread: answered with 42
constexpr UINT kPosted = WM_APP + 1; // posted: an ordinary message, served

// Filled on the window's thread. Each kAsk overwrites both flags, so after two asks they hold what
// the second one found.
struct Seen {
    int paints = 0;
    int input = 0;
    int posted = 0;
    bool waitingWhenAsked = false;
    bool busyWhenAsked = false;
};

// A window procedure gets no fixture argument, hence the global; while it is null, messages go
// straight to DefWindowProcW.
Seen* seen = nullptr;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (seen != nullptr) {
        if (message == WM_PAINT) {
            // BeginPaint validates the invalid region; without it the system would keep producing
            // WM_PAINT.
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            ++seen->paints;
            return 0;
        }
        if (isClientInput(message))
            ++seen->input;
        if (message == kPosted)
            ++seen->posted;
        if (message == kAsk) {
            seen->waitingWhenAsked = isWaiting();
            seen->busyWhenAsked = busyPointerShown();
            return 42;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32PumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZembrelPumpTest";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"ZembrelPumpTest", L"pump", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        // Forces the first paint now, while seen is still null, so it isn't counted.
        UpdateWindow(window_);
        seen = &seen_;
        setPump(&pump_);
    }
    void TearDown() override
    {
        // DestroyWindow still sends messages to recordingProc, so the pointer is cleared first.
        setPump(nullptr);
        seen = nullptr;
        DestroyWindow(window_);
    }

    HWND window_ = nullptr;
    Win32Pump pump_;
    Seen seen_;
};

TEST_F(Win32PumpTest, WhileACallWaitsTheWindowAnswersPaintsAndShowsBusyButTakesNoInput)
{
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD_PTR early = 0;
    DWORD_PTR late = 0;
    bool answeredEarly = false;
    bool answeredLate = false;
    std::thread other([&] {
        // Gives the main thread time to enter the wait, so that the first ask meets a window whose
        // thread is already held up.
        Sleep(50);
        answeredEarly = SendMessageTimeoutW(window_, kAsk, 0, 0, SMTO_ABORTIFHUNG, 1000, &early) != 0;
        // Posted input precedes kPosted in the queue, so a count of one posted and no input shows
        // the keys and clicks were passed over, not just unreached.
        PostMessageW(window_, WM_KEYDOWN, 'A', 0);
        PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        PostMessageW(window_, kPosted, 0, 0);
        InvalidateRect(window_, nullptr, FALSE);
        Sleep(400); // past the busy pointer's delay
        answeredLate = SendMessageTimeoutW(window_, kAsk, 0, 0, SMTO_ABORTIFHUNG, 1000, &late) != 0;
        SetEvent(release);
    });
    const int paintsBefore = seen_.paints;
    // The ten-second limit ends the wait even if the event is never set.
    runWhileServing([release] { WaitForSingleObject(release, 10000); });
    // The other thread writes the plain locals and sets the event, so it must finish before they
    // are read and the handle is closed.
    other.join();
    CloseHandle(release);

    EXPECT_TRUE(answeredEarly);
    EXPECT_EQ(early, 42u);
    EXPECT_TRUE(seen_.waitingWhenAsked);
    EXPECT_TRUE(answeredLate);
    EXPECT_TRUE(seen_.busyWhenAsked) << "the busy pointer shows once the call has waited a while";
    EXPECT_FALSE(busyPointerShown()) << "and goes with the wait";
    EXPECT_GT(seen_.paints, paintsBefore);
    EXPECT_EQ(seen_.posted, 1);
    EXPECT_EQ(seen_.input, 0) << "keys and clicks in the window are dropped while it waits";
    EXPECT_FALSE(isWaiting());
}

TEST_F(Win32PumpTest, WhatTheCallThrowsComesBackToTheCaller)
{
    // The exception must come out with its type intact, and the wait state must be cleared for the
    // next call.
    EXPECT_THROW(runWhileServing([] { throw std::runtime_error("gone"); }), std::runtime_error);
    EXPECT_EQ(whileServing([] { return 7; }), 7);
    EXPECT_FALSE(isWaiting());
}

} // namespace
} // namespace zembrel::platform::win32
