#include "steps.h"

#include <windows.h>

#include <thread>

#include "app_window.h"
#include "clipboard.h"
#include "expect.h"
#include "platform/messages.h"
#include "remote_list_view.h"
#include "report_box.h"
#include "screenshot.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

namespace {

namespace c = ui::control;

constexpr std::wstring_view kSubject = L"対象: ";

// Whether message holds part, where a part "対象: PATH" stands for the path as a report shows it:
// escaped and in lines of the report's width.
bool holds(const std::wstring& message, const std::wstring& part)
{
    if (message.find(part) != std::wstring::npos)
        return true;
    if (!part.starts_with(kSubject))
        return false;
    const std::u16string path(part.begin() + static_cast<std::ptrdiff_t>(kSubject.size()), part.end());
    const auto shown = platform::message::shownPath(path, platform::message::kReportPathColumns);
    return message.find(std::wstring(kSubject) + std::wstring(shown.begin(), shown.end())) != std::wstring::npos;
}

// Checks a report's message against the wanted parts, after it is closed so the program runs on.
void expectReport(const std::wstring& message, const Args& parts)
{
    say(L"error report: " + quoted(message));
    for (const auto& part : parts) {
        if (!holds(message, part))
            fail(L"the error report lacks " + quoted(part));
    }
}

} // namespace

void window(const Args&)
{
    const App app = waitForApp();
    say(L"window up, process " + std::to_wstring(app.processId));
}

void text(const Args& args)
{
    expectText(waitForApp(), args[0]);
}

void setText(const Args& args)
{
    const App app = waitForApp();
    sendTo(control(app, c::Text1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[0].c_str()));
    expectText(app, args[0]);
}

// Another program's copy of COUNT characters, pasted into the entry box as Ctrl+V does. Posted:
// the program may answer with a report, which the next step reads.
void paste(const Args& args)
{
    const App app = waitForApp();
    setClipboardText(std::wstring(static_cast<std::size_t>(std::stoul(args[0])), L'x'));
    if (!PostMessageW(control(app, c::Text1), WM_PASTE, 0, 0))
        fail(L"could not post WM_PASTE");
    say(L"pasted " + args[0] + L" characters");
}

void pressButton(const Args& args)
{
    const App app = waitForApp();
    if (args[0] == L"copy") {
        // A later check of the clipboard must not be met by what an earlier copy left there.
        emptyClipboard();
        press(app, c::Command1);
    } else if (args[0] == L"exit") {
        press(app, c::Command2);
    } else {
        fail(L"no button " + quoted(args[0]) + L" (copy or exit)");
    }
    say(L"pressed " + args[0]);
}

void clipboard(const Args& args)
{
    expectClipboard(args[0]);
}

void report(const Args& args)
{
    const App app = waitForApp();
    HWND box = waitForReport(app);
    const std::wstring message = reportText(box);
    closeReport(box);
    expectReport(message, args);
}

// Selects entry INDEX, which the program answers with a report (an entry too long for the entry
// box): the selection is sent from a thread of its own, which waits while the report is open.
void selectEntryForReport(const Args& args)
{
    const App app = waitForApp();
    const int index = _wtoi(args[0].c_str());
    std::thread select([&app, index] {
        try {
            const RemoteListView list(app, control(app, c::List1));
            list.select(index);
        } catch (const Failure&) {
            // The report below is what is checked; a selection that timed out shows there.
        }
    });
    std::wstring message;
    try {
        HWND box = waitForReport(app);
        message = reportText(box);
        closeReport(box);
    } catch (...) {
        select.join();
        throw;
    }
    select.join();
    expectReport(message, Args(args.begin() + 1, args.end()));
}

// With the clipboard held open by this process, コピー must end in a report and leave the entry
// box as it was; once the clipboard is free, コピー works.
void copyWhileClipboardHeld(const Args& args)
{
    const App app = waitForApp();
    const std::wstring kept = windowText(control(app, c::Text1));
    std::wstring message;
    {
        ClipboardHold hold;
        say(L"holding the clipboard open");
        press(app, c::Command1);
        HWND box = waitForReport(app);
        message = reportText(box);
        hold.release();
        closeReport(box);
    }
    expectReport(message, args);
    expectText(app, kept);
    press(app, c::Command1);
    expectClipboard(kept);
}

void close(const Args&)
{
    const App app = waitForApp();
    if (!PostMessageW(app.main, WM_CLOSE, 0, 0))
        fail(L"could not post WM_CLOSE");
    say(L"posted WM_CLOSE");
}

void shot(const Args& args)
{
    saveScreenshot(args[0]);
    say(L"screenshot " + args[0]);
}

} // namespace zembrel::win32_driver
