#include "steps.h"

#include <windows.h>

#include <chrono>
#include <cwctype>
#include <vector>

#include "app_window.h"
#include "expect.h"
#include "remote_list_view.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

namespace {

namespace c = ui::control;

int indexOf(const std::vector<std::wstring>& items, const std::wstring& item, const wchar_t* what)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item)
            return static_cast<int>(i);
    }
    fail(std::wstring(what) + L" has no item " + quoted(item) + L"; it has " + listed(items));
}

std::wstring drivePrefix(const std::wstring& letter)
{
    if (letter.size() != 1 || !IsCharAlphaW(letter[0]))
        fail(L"a drive is one letter, not " + quoted(letter));
    return std::wstring(1, static_cast<wchar_t>(towlower(letter[0]))) + L":";
}

} // namespace

void drive(const Args& args)
{
    const App app = waitForApp();
    HWND combo = control(app, c::Drive1);
    const std::wstring want = drivePrefix(args[0]);
    std::wstring got;
    const bool ok = pollUntil([&] {
        const auto items = comboBoxItems(combo);
        const auto at = sendTo(combo, CB_GETCURSEL);
        got = at >= 0 && static_cast<std::size_t>(at) < items.size() ? items[static_cast<std::size_t>(at)] : L"";
        return got.rfind(want, 0) == 0;
    });
    if (!ok)
        fail(L"drive list: want the selected drive to be " + want + L", got " + quoted(got) +
             L" of " + listed(comboBoxItems(combo)));
    say(L"drive list ok: " + quoted(got) + L" selected");
}

void selectDrive(const Args& args)
{
    const App app = waitForApp();
    HWND combo = control(app, c::Drive1);
    const std::wstring want = drivePrefix(args[0]);
    const auto items = comboBoxItems(combo);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].rfind(want, 0) == 0) {
            sendTo(combo, CB_SETCURSEL, i);
            postNotification(app, c::Drive1, CBN_SELCHANGE);
            say(L"selected drive " + quoted(items[i]));
            return;
        }
    }
    fail(L"drive list has no " + want + L"; it has " + listed(items));
}

// folders PATH_ITEM... [-- SUBFOLDER...]: the last path item is the open folder, and selected.
void folders(const Args& args)
{
    const App app = waitForApp();
    HWND list = control(app, c::Dir1);
    std::vector<std::wstring> want;
    int open = -1;
    for (const auto& arg : args) {
        if (arg == L"--" && open < 0)
            open = static_cast<int>(want.size()) - 1;
        else
            want.push_back(arg);
    }
    if (open < 0)
        open = static_cast<int>(want.size()) - 1;
    expectItems(L"folder list", want, [&] { return listBoxItems(list); });
    const auto selected = sendTo(list, LB_GETCURSEL);
    if (selected != open)
        fail(L"folder list: want item " + std::to_wstring(open) + L" selected (the open folder), got " +
             std::to_wstring(selected));
}

namespace {

// The picture at the start of a folder list row as the screen shows it: the first square of
// the system's small icon size from the first column that is not the row's background.
std::vector<COLORREF> rowPicture(HWND list, int row)
{
    const int height = static_cast<int>(sendTo(list, LB_GETITEMHEIGHT, 0));
    const int top = (row - static_cast<int>(sendTo(list, LB_GETTOPINDEX))) * height;
    RECT client{};
    GetClientRect(list, &client);
    POINT origin{0, top};
    ClientToScreen(list, &origin);
    const int size = GetSystemMetrics(SM_CXSMICON);
    const HDC screen = GetDC(nullptr);
    const COLORREF background = GetPixel(screen, origin.x + 1, origin.y + height / 2);
    int left = -1;
    for (int x = 0; x < client.right - size && left < 0; ++x) {
        for (int y = 0; y < height && left < 0; ++y) {
            if (GetPixel(screen, origin.x + x, origin.y + y) != background)
                left = x;
        }
    }
    std::vector<COLORREF> picture;
    const int pictureTop = (height - size) / 2;
    for (int y = 0; y < size && left >= 0; ++y) {
        for (int x = 0; x < size; ++x)
            picture.push_back(GetPixel(screen, origin.x + left + x, origin.y + pictureTop + y));
    }
    ReleaseDC(nullptr, screen);
    return picture;
}

} // namespace

// folder-looks: with the last subfolder highlighted, the open folder looks like the folders above
// it and unlike the subfolders, which look alike. Needs three subfolders or more, and a folder
// list narrow enough in depth for the rows' pictures to show.
void folderLooks(const Args&)
{
    const App app = waitForApp();
    HWND list = control(app, c::Dir1);
    const int open = static_cast<int>(sendTo(list, LB_GETCURSEL));
    const int count = static_cast<int>(sendTo(list, LB_GETCOUNT));
    if (open < 0 || count - open < 4)
        fail(L"folder-looks needs an open folder with three subfolders; item " + std::to_wstring(open) + L" of " +
             std::to_wstring(count) + L" is selected");
    // Highlighted as Down moves there: the folder list opens nothing for it.
    sendTo(list, LB_SETCURSEL, static_cast<WPARAM>(count - 1));
    UpdateWindow(list);
    const auto root = rowPicture(list, 0);
    const auto opened = rowPicture(list, open);
    const auto first = rowPicture(list, open + 1);
    const auto second = rowPicture(list, open + 2);
    if (opened.empty() || first.empty())
        fail(L"folder list: no picture at the start of the rows");
    if (open > 0 && opened != root)
        fail(L"folder list: the open folder looks unlike the root above it");
    if (first != second)
        fail(L"folder list: two subfolders look unlike each other");
    if (opened == first)
        fail(L"folder list: the open folder looks like its subfolders");
    sendTo(list, LB_SETCURSEL, static_cast<WPARAM>(open));
    say(L"folder list: the open folder and those above it look opened, the subfolders closed");
}

// open-folder NAME [enter]: opens the folder list's item NAME by a double click, or by Enter
// with the focus on the folder list.
void openFolder(const Args& args)
{
    const App app = waitForApp();
    HWND list = control(app, c::Dir1);
    const int at = indexOf(listBoxItems(list), args[0], L"the folder list");
    if (sendTo(list, LB_SETCURSEL, static_cast<WPARAM>(at)) != at)
        fail(L"the folder list refused to select " + quoted(args[0]));
    if (args.size() < 2) {
        postNotification(app, c::Dir1, LBN_DBLCLK);
        say(L"double-clicked folder " + quoted(args[0]));
        return;
    }
    if (args[1] != L"enter")
        fail(L"open-folder: " + quoted(args[1]) + L" is not \"enter\"");
    // The focus is the program's own: sharing its input state lets this thread give it.
    const DWORD programThread = GetWindowThreadProcessId(app.main, nullptr);
    const DWORD thisThread = GetCurrentThreadId();
    if (!AttachThreadInput(thisThread, programThread, TRUE))
        fail(L"cannot share the program's input state (error " + std::to_wstring(GetLastError()) + L")");
    SetFocus(list);
    const bool focused = GetFocus() == list;
    AttachThreadInput(thisThread, programThread, FALSE);
    if (!focused)
        fail(L"the folder list did not take the focus");
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(list, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
    say(L"pressed Enter on folder " + quoted(args[0]));
}

void files(const Args& args)
{
    const App app = waitForApp();
    HWND list = control(app, c::File1);
    expectItems(L"file list", args, [&] { return listBoxItems(list); });
}

void selectFile(const Args& args)
{
    const App app = waitForApp();
    HWND list = control(app, c::File1);
    const int at = indexOf(listBoxItems(list), args[0], L"the file list");
    if (sendTo(list, LB_SETCURSEL, static_cast<WPARAM>(at)) != at)
        fail(L"the file list refused to select " + quoted(args[0]));
    postNotification(app, c::File1, LBN_SELCHANGE);
    say(L"selected file " + quoted(args[0]));
}

void entries(const Args& args)
{
    const App app = waitForApp();
    const RemoteListView list(app, control(app, c::List1));
    const auto want = static_cast<int>(args.size());
    expectItems(L"entry list", args, [&] {
        // Entries come in batches: only a full count is worth reading.
        std::vector<std::wstring> got;
        const int count = list.count();
        for (int i = 0; i < count && count == want; ++i)
            got.push_back(list.itemText(i));
        if (count != want)
            got.assign(1, L"(" + std::to_wstring(count) + L" entries)");
        return got;
    });
}

void selectEntry(const Args& args)
{
    const App app = waitForApp();
    const RemoteListView list(app, control(app, c::List1));
    const int index = _wtoi(args[0].c_str());
    if (index < 0 || index >= list.count())
        fail(L"no entry " + args[0] + L": the entry list has " + std::to_wstring(list.count()));
    list.select(index);
    if (list.selected() != index)
        fail(L"entry " + args[0] + L" did not become selected");
    say(L"selected entry " + args[0]);
    expectText(app, list.itemText(index));
}

// entry-list-top: the entry list shows its first row at the top, no row selected or focused, as
// a list loaded afresh. entry-list-top scrolled: its top row is another than the first.
void entryListTop(const Args& args)
{
    const App app = waitForApp();
    const RemoteListView list(app, control(app, c::List1));
    if (!args.empty()) {
        if (args[0] != L"scrolled")
            fail(L"entry-list-top: " + quoted(args[0]) + L" is not \"scrolled\"");
        if (list.top() <= 0)
            fail(L"entry list: want it scrolled down, its top row is " + std::to_wstring(list.top()));
        say(L"entry list scrolled: top row " + std::to_wstring(list.top()));
        return;
    }
    if (list.top() != 0 || list.selected() != -1 || list.focused() != -1)
        fail(L"entry list: want row 0 at the top and no row selected or focused, got top row " +
             std::to_wstring(list.top()) + L", row " + std::to_wstring(list.selected()) + L" selected, row " +
             std::to_wstring(list.focused()) + L" focused");
    say(L"entry list at its top, no row selected or focused");
}

// A drive made while the session runs: Wine's mount manager read the prefix's dosdevices links
// when the session started, and files under a new link open, but the drive list comes from the
// DOS device names, which is where this adds it, as `subst` does on Windows.
void subst(const Args& args)
{
    const std::wstring name = drivePrefix(args[0]);
    if (!DefineDosDeviceW(0, name.c_str(), args[1].c_str()))
        fail(L"could not define drive " + name + L" as " + quoted(args[1]) + L" (error " +
             std::to_wstring(GetLastError()) + L")");
    say(L"drive " + name + L" is " + quoted(args[1]));
}

void unsubst(const Args& args)
{
    const std::wstring name = drivePrefix(args[0]);
    if (!DefineDosDeviceW(DDD_REMOVE_DEFINITION, name.c_str(), nullptr))
        fail(L"could not remove drive " + name + L" (error " + std::to_wstring(GetLastError()) + L")");
    say(L"drive " + name + L" removed");
}

// time-load NAME COUNT: selects the file NAME and says, on a line "load-ms MS", how long the
// program took from the selection until its entry list held COUNT entries and was painted. For
// the benchmark: a first load when the program was just started.
void timeLoad(const Args& args)
{
    const App app = waitForApp();
    HWND files = control(app, c::File1);
    HWND entryList = control(app, c::List1);
    const RemoteListView list(app, entryList);
    const int want = _wtoi(args[1].c_str());
    const int at = indexOf(listBoxItems(files), args[0], L"the file list");
    if (sendTo(files, LB_SETCURSEL, static_cast<WPARAM>(at)) != at)
        fail(L"the file list refused to select " + quoted(args[0]));
    const auto start = std::chrono::steady_clock::now();
    postNotification(app, c::File1, LBN_SELCHANGE);
    // The program answers nothing while it loads, so each count comes once the load is over.
    while (list.count() != want) {
        if (std::chrono::steady_clock::now() - start > 10 * kPatience)
            fail(L"the entry list holds " + std::to_wstring(list.count()) + L" entries, not " + args[1]);
        Sleep(1);
    }
    // Sent, not posted: it returns once the program has painted what the new rows changed.
    UpdateWindow(entryList);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    say(L"load-ms " + std::to_wstring(took.count()));
}

// time-open-folder NAME COUNT: opens the folder list's item NAME by a double click and says, on
// a line "open-ms MS", how long the program took until its file list held COUNT names and was
// painted. For the benchmark.
void timeOpenFolder(const Args& args)
{
    const App app = waitForApp();
    HWND folders = control(app, c::Dir1);
    HWND files = control(app, c::File1);
    const auto want = static_cast<LRESULT>(_wtoi(args[1].c_str()));
    const int at = indexOf(listBoxItems(folders), args[0], L"the folder list");
    if (sendTo(folders, LB_SETCURSEL, static_cast<WPARAM>(at)) != at)
        fail(L"the folder list refused to select " + quoted(args[0]));
    const auto start = std::chrono::steady_clock::now();
    postNotification(app, c::Dir1, LBN_DBLCLK);
    // The program answers nothing while it reads the folder, so the count comes once it is done.
    while (sendTo(files, LB_GETCOUNT) != want) {
        if (std::chrono::steady_clock::now() - start > 10 * kPatience)
            fail(L"the file list holds " + std::to_wstring(sendTo(files, LB_GETCOUNT)) + L" names, not " + args[1]);
        Sleep(1);
    }
    UpdateWindow(files);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    say(L"open-ms " + std::to_wstring(took.count()));
}

} // namespace zembrel::win32_driver
