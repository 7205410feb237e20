// Drives the Windows program from outside, as a test under Wine does it: one step per run,
//   zembrel_win32_driver COMMAND [ARGS...]
// exits with 0 when the step was done and its expectation held, 1 when not, 2 on bad usage.
#include <windows.h>

#include <exception>
#include <string_view>

#include "app_window.h"
#include "commands.h"
#include "report_box.h"
#include "text.h"

namespace {

using namespace zembrel::win32_driver;

void usage()
{
    warn(L"usage: zembrel_win32_driver COMMAND [ARGS...]");
    for (const auto& command : commands())
        warn(std::wstring(L"  ") + command.name + (*command.usage ? L" " : L"") + command.usage);
}

// A step that failed often did so because the program reported an error: show it.
void showPendingReport()
{
    HWND main = findMainWindow();
    if (main == nullptr)
        return;
    App app;
    app.main = main;
    try {
        if (HWND box = findReport(app); box != nullptr)
            warn(L"  the program shows an error report: " + quoted(reportText(box)));
    } catch (const Failure& failure) {
        warn(L"  (and its error report could not be read: " + failure.message + L")");
    }
}

int run(const Args& line)
{
    for (const auto& command : commands()) {
        if (line.front() != command.name)
            continue;
        const Args args(line.begin() + 1, line.end());
        if (args.size() < command.minArgs || args.size() > command.maxArgs) {
            warn(L"usage: zembrel_win32_driver " + line.front() + L" " + command.usage);
            return 2;
        }
        try {
            command.run(args);
            return 0;
        } catch (const Failure& failure) {
            warn(line.front() + L": FAIL: " + failure.message);
            showPendingReport();
        } catch (const std::exception& e) {
            const std::string_view what = e.what();
            warn(line.front() + L": FAIL: " + std::wstring(what.begin(), what.end()));
        } catch (...) {
            warn(line.front() + L": FAIL: an unknown exception");
        }
        return 1;
    }
    warn(L"unknown command " + quoted(line.front()));
    usage();
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    return run(Args(argv + 1, argv + argc));
}
