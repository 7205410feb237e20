#include "steps.h"

#include <windows.h>

#include <objbase.h>
#include <oleacc.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app_window.h"
#include "expect.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

namespace {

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

} // namespace

// Each control's role, accessible name and description, as a screen reader reads them through
// the system's accessibility. With "captions-only" (Wine, which does not apply annotations and
// gives every control the role of a plain client, names it by its window text, and has no answer
// for the window itself) only the names that come from captions, the buttons', are checked; the
// rest is shown as the system answers.
void accessibleNames(const Args& args)
{
    const bool annotations = args.empty();
    if (!annotations && args[0] != L"captions-only")
        fail(L"unknown option " + quoted(args[0]) + L" (captions-only)");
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
        if ((annotations || !placement.caption.empty()) && got.name != name)
            fail(what + L": accessible name: want " + quoted(name) + L", got " + shown(got.name));
        const auto description = wide(placement.accessible.description);
        if (annotations && got.description != description)
            fail(what + L": accessible description: want " + quoted(description) + L", got "
                 + shown(got.description));
    }
}

} // namespace zembrel::win32_driver
