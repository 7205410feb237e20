#pragma once

#include <windows.h>

#include <string>

#include "app_window.h"

// The program's entry list, a virtual list view. Its item messages carry an LVITEMW pointer that
// the list view uses inside the program's process, so the LVITEMW and its text buffer are put in
// a block of the program's own memory.
namespace zembrel::win32_driver {

class RemoteListView {
public:
    RemoteListView(const App& app, HWND listView);
    ~RemoteListView();
    RemoteListView(const RemoteListView&) = delete;
    RemoteListView& operator=(const RemoteListView&) = delete;

    int count() const;
    std::wstring itemText(int index) const;
    // Selects and focuses INDEX, as a click does; the program hears it as LVN_ITEMCHANGED.
    void select(int index) const;
    // The selected item, or -1.
    int selected() const;
    // The item with the focus, or -1.
    int focused() const;
    // The first item shown at the top.
    int top() const;

private:
    void write(const void* data, std::size_t size, std::size_t offset) const;
    void read(void* data, std::size_t size, std::size_t offset) const;
    LPARAM remoteItem() const;

    HWND listView_;
    HANDLE process_ = nullptr;
    char* block_ = nullptr; // an address in the program's process, never dereferenced here
};

} // namespace zembrel::win32_driver
