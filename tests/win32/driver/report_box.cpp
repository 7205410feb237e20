#include "report_box.h"

#include <vector>

#include "text.h"

namespace zembrel::win32_driver {

namespace {

struct Search {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK matchReport(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<Search*>(context);
    if (GetWindow(window, GW_OWNER) != search.owner || !IsWindowVisible(window) ||
        className(window) != L"#32770")
        return TRUE;
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    if (std::wstring_view(title) != L"Zembrel")
        return TRUE;
    search.found = window;
    return FALSE;
}

// Only gathers: a failure thrown from here would have to cross the system's own frames.
BOOL CALLBACK gatherStatics(HWND child, LPARAM context)
{
    if (className(child) == L"Static")
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
    return TRUE;
}

} // namespace

HWND findReport(const App& app)
{
    Search search{app.main};
    EnumWindows(matchReport, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring reportText(HWND report)
{
    std::vector<HWND> statics;
    EnumChildWindows(report, gatherStatics, reinterpret_cast<LPARAM>(&statics));
    // The icon is a static too, without text.
    for (HWND child : statics) {
        if (std::wstring text = windowText(child); !text.empty())
            return text;
    }
    return {};
}

HWND waitForReport(const App& app)
{
    HWND report = nullptr;
    // A message box is shown before its text is set on some systems: wait for both.
    if (!pollUntil([&] { return (report = findReport(app)) != nullptr && !reportText(report).empty(); }))
        fail(L"no error report appeared");
    return report;
}

void closeReport(HWND report)
{
    if (!PostMessageW(report, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0))
        fail(L"could not post OK to the error report");
    if (!pollUntil([&] { return !IsWindow(report); }))
        fail(L"the error report stayed open after OK");
}

} // namespace zembrel::win32_driver
