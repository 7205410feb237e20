/*
 * Queries and drives a list view owned by another process, through window messages and one block
 * of memory allocated there. The constructor opens the process and allocates the block, and the
 * destructor gives both back. Messages that need an LVITEMW first have it copied to the start of
 * the block and then pass the block's remote address; text comes back through the area behind it.
 * Every such call reuses the same block, so calls on one object must not overlap.
 */
#include "remote_list_view.h"

#include <commctrl.h>

#include <vector>

#include "text.h"

namespace zembrel::win32_driver {

namespace {

// The block holds the LVITEMW, then room for one item's text.
constexpr std::size_t kTextOffset = (sizeof(LVITEMW) + 15) / 16 * 16;
constexpr std::size_t kTextUnits = 8192;
// In a 64-bit build LVITEMW takes 88 bytes, so the text starts at 96 and the block is 96 + 8192 *
// 2 = 16480 bytes.
constexpr std::size_t kBlockSize = kTextOffset + kTextUnits * sizeof(wchar_t);

} // namespace

RemoteListView::RemoteListView(const App& app, HWND listView) : listView_(listView)
{
    // The LVM_ messages have their meaning only for this window class, so another control is
    // refused before anything is opened.
    if (className(listView) != WC_LISTVIEWW)
        fail(L"the entry list is a " + quoted(className(listView)) + L", not a SysListView32");
    // VM_OPERATION covers allocating and freeing the block, the other two rights cover copying
    // into and out of it.
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, app.processId);
    if (process_ == nullptr)
        fail(L"could not open the program's process (error " + std::to_wstring(GetLastError()) + L")");
    block_ = static_cast<char*>(
        VirtualAllocEx(process_, nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (block_ == nullptr) {
        // Read the error before CloseHandle can overwrite it. The handle is closed by hand because
        // a constructor that throws never gets its destructor run.
        const DWORD error = GetLastError();
        CloseHandle(process_);
        fail(L"could not allocate memory in the program's process (error " + std::to_wstring(error) + L")");
    }
}

RemoteListView::~RemoteListView()
{
    // MEM_RELEASE requires a size of 0 and frees the whole allocation.
    VirtualFreeEx(process_, block_, 0, MEM_RELEASE);
    CloseHandle(process_);
}

void RemoteListView::write(const void* data, std::size_t size, std::size_t offset) const
{
    SIZE_T done = 0;
    if (!WriteProcessMemory(process_, block_ + offset, data, size, &done) || done != size)
        fail(L"writing to the program's memory failed (error " + std::to_wstring(GetLastError()) + L")");
}

void RemoteListView::read(void* data, std::size_t size, std::size_t offset) const
{
    SIZE_T done = 0;
    if (!ReadProcessMemory(process_, block_ + offset, data, size, &done) || done != size)
        fail(L"reading the program's memory failed (error " + std::to_wstring(GetLastError()) + L")");
}

LPARAM RemoteListView::remoteItem() const
{
    return reinterpret_cast<LPARAM>(block_);
}

int RemoteListView::count() const
{
    return static_cast<int>(sendTo(listView_, LVM_GETITEMCOUNT));
}

std::wstring RemoteListView::itemText(int index) const
{
    // The list view reads this struct with its own layout, so driver and program must be built for
    // the same pointer size.
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    // The pointer has to be valid in the program, hence the block's address and not a local
    // buffer.
    item.pszText = reinterpret_cast<LPWSTR>(block_ + kTextOffset);
    item.cchTextMax = static_cast<int>(kTextUnits);
    write(&item, sizeof item, 0);
    // Ends the text left by an earlier call, since the buffer is reused.
    const wchar_t none = L'\0';
    write(&none, sizeof none, kTextOffset);
    const auto length = sendTo(listView_, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), remoteItem());
    const auto units = static_cast<std::size_t>(length < 0 ? 0 : length);
    // Keeps the read below within the block's text area.
    if (units >= kTextUnits)
        fail(L"entry " + std::to_wstring(index) + L" is longer than the driver reads");
    std::vector<wchar_t> text(units + 1, L'\0');
    read(text.data(), units * sizeof(wchar_t), kTextOffset);
    return std::wstring(text.data(), units);
}

void RemoteListView::select(int index) const
{
    LVITEMW item{};
    // LVM_SETITEMSTATE uses only state and stateMask, so mask stays zero. An index of -1 would
    // address every item.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    write(&item, sizeof item, 0);
    if (sendTo(listView_, LVM_SETITEMSTATE, static_cast<WPARAM>(index), remoteItem()) == FALSE)
        fail(L"the entry list refused to select entry " + std::to_wstring(index));
    // FALSE means a partly visible item is also scrolled fully into view.
    sendTo(listView_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

int RemoteListView::selected() const
{
    // Starting at -1 searches from the beginning, so item 0 is included.
    return static_cast<int>(sendTo(listView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int RemoteListView::focused() const
{
    return static_cast<int>(sendTo(listView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

int RemoteListView::top() const
{
    return static_cast<int>(sendTo(listView_, LVM_GETTOPINDEX));
}

} // namespace zembrel::win32_driver
