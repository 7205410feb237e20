#include "steps.h"

#include <windows.h>

#include <objbase.h>
#include <oleacc.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app_window.h"
#include "expect.h"
#include "remote_list_view.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

namespace {

namespace c = ui::control;

// COM for this thread, as long as the step runs.
class ComThread {
public:
    ComThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComThread()
    {
        if (started_)
            CoUninitialize();
    }
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

private:
    bool started_;
};

std::wstring hex(long value)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%08lx", static_cast<unsigned long>(value));
    return text;
}

// What the system's accessibility says of a window, as a screen reader asks it.
struct Accessible {
    std::optional<std::wstring> name;
    std::optional<std::wstring> description;
    long role = 0;
};

// One text property, by a getter of IAccessible.
template <class Get>
std::optional<std::wstring> textOf(Get get)
{
    BSTR text = nullptr;
    const HRESULT got = get(&text);
    std::optional<std::wstring> result;
    if (got == S_OK && text != nullptr)
        result.emplace(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

Accessible accessibleOf(HWND window, LONG object)
{
    IAccessible* accessible = nullptr;
    // __uuidof: MinGW's import library gives IID_IAccessible a value the system does not know.
    const HRESULT found = AccessibleObjectFromWindow(window, static_cast<DWORD>(object), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || accessible == nullptr)
        fail(L"AccessibleObjectFromWindow gives no object for " + className(window) + L" (" + hex(found) + L")");
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Accessible result;
    result.name = textOf([&](BSTR* text) { return accessible->get_accName(self, text); });
    result.description = textOf([&](BSTR* text) { return accessible->get_accDescription(self, text); });
    VARIANT role;
    VariantInit(&role);
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        result.role = role.lVal;
    VariantClear(&role);
    accessible->Release();
    return result;
}

long roleOf(platform::ControlKind kind)
{
    switch (kind) {
    case platform::ControlKind::DriveList: return ROLE_SYSTEM_COMBOBOX;
    case platform::ControlKind::FolderList:
    case platform::ControlKind::FileList:
    case platform::ControlKind::EntryList: return ROLE_SYSTEM_LIST;
    case platform::ControlKind::EntryBox: return ROLE_SYSTEM_TEXT;
    case platform::ControlKind::Button: return ROLE_SYSTEM_PUSHBUTTON;
    }
    return 0;
}

std::wstring wide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring shown(const std::optional<std::wstring>& text)
{
    return text ? quoted(*text) : std::wstring(L"(none)");
}

// The label Windows' own accessible object of a list or text box takes its name from: the static
// text right before the control in z-order, shown (a hidden one is passed over) but without size.
void expectReaderLabel(HWND window, const std::wstring& what, const std::wstring& name)
{
    const HWND label = GetWindow(window, GW_HWNDPREV);
    if (label == nullptr || className(label) != L"Static")
        fail(what + L": no static text right before it in z-order, for Windows to name it by");
    RECT rect{};
    GetWindowRect(label, &rect);
    const auto text = windowText(label);
    if (text != name || !IsWindowVisible(label) || rect.right != rect.left || rect.bottom != rect.top)
        fail(what + L": the label before it: want " + quoted(name) + L" shown without size, got " + quoted(text)
             + L" of " + std::to_wstring(rect.right - rect.left) + L"x" + std::to_wstring(rect.bottom - rect.top)
             + (IsWindowVisible(label) ? L"" : L", hidden"));
}

} // namespace

// Each control's role, accessible name and description, as a screen reader reads them through
// the system's accessibility, and the label before each control that has no caption (what
// Windows itself names a list or text box by). With "wine" only what Wine answers is checked:
// Wine applies no annotations, gives most controls the role of a plain client and no
// description, names a control by its window text (the edit box by its label), so the drive
// list by its drive, and has no answer for the window itself; the rest is shown as Wine answers.
void accessibleNames(const Args& args)
{
    const bool annotations = args.empty();
    if (!annotations && args[0] != L"wine")
        fail(L"unknown option " + quoted(args[0]) + L" (wine)");
    const App app = waitForApp();
    const ComThread com;
    const auto& layout = ui::form1Layout();

    // The window is a window (a frame) named by its title. Wine's window object answers neither.
    if (annotations) {
        const auto frame = accessibleOf(app.main, OBJID_WINDOW);
        if (frame.role != ROLE_SYSTEM_WINDOW || frame.name != wide(layout.title))
            fail(L"the window: want a window named " + quoted(wide(layout.title)) + L", got role "
                 + std::to_wstring(frame.role) + L" named " + shown(frame.name));
        say(L"window: " + shown(frame.name));
    }

    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const auto& placement = layout.controls[i];
        const HWND window = control(app, i);
        const auto got = accessibleOf(window, OBJID_CLIENT);
        const auto what = L"control " + std::to_wstring(i) + L" (" + className(window) + L")";
        say(what + L": role " + std::to_wstring(got.role) + L", name " + shown(got.name) + L", description "
            + shown(got.description));
        if (annotations && got.role != roleOf(placement.kind))
            fail(what + L": role: want " + std::to_wstring(roleOf(placement.kind)) + L", got "
                 + std::to_wstring(got.role));
        const auto name = wide(platform::accessibleName(placement));
        if ((annotations || placement.kind != platform::ControlKind::DriveList) && got.name != name)
            fail(what + L": accessible name: want " + quoted(name) + L", got " + shown(got.name));
        const auto description = wide(placement.accessible.description);
        if (annotations && got.description != description)
            fail(what + L": accessible description: want " + quoted(description) + L", got "
                 + shown(got.description));
        if (placement.caption.empty())
            expectReaderLabel(window, what, name);
    }
}

// The rows of a list as a screen reader reads them through the system's accessible object of the
// list: its children, each named by its row's text. With "wine" what Wine answers is only shown:
// its accessible objects of lists have no children for the rows.
void accessibleRows(const Args& args)
{
    const bool wine = args.size() > 1 && args[1] == L"wine";
    if (args.size() > 1 && !wine)
        fail(L"unknown option " + quoted(args[1]) + L" (wine)");
    const App app = waitForApp();
    const ComThread com;
    std::vector<std::wstring> rows;
    HWND window = nullptr;
    if (args[0] == L"entries") {
        window = control(app, c::List1);
        const RemoteListView list(app, window);
        for (int i = 0; i < list.count(); ++i)
            rows.push_back(list.itemText(i));
    } else if (args[0] == L"files" || args[0] == L"folders") {
        window = control(app, args[0] == L"files" ? c::File1 : c::Dir1);
        rows = listBoxItems(window);
    } else {
        fail(L"unknown list " + quoted(args[0]) + L" (entries, files, folders)");
    }
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible)))
        || accessible == nullptr)
        fail(L"AccessibleObjectFromWindow gives no object for the " + args[0]);
    long count = 0;
    if (accessible->get_accChildCount(&count) != S_OK)
        count = 0;
    std::vector<std::wstring> got;
    for (long i = 1; i <= count; ++i) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = i;
        got.push_back(textOf([&](BSTR* text) { return accessible->get_accName(child, text); }).value_or(L"(none)"));
    }
    accessible->Release();
    say(args[0] + L": " + std::to_wstring(count) + L" accessible rows: " + listed(got));
    if (!wine && got != rows)
        fail(args[0] + L": accessible rows: want " + listed(rows) + L", got " + listed(got));
}

} // namespace zembrel::win32_driver
