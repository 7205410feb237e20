/*
 * Hands names and descriptions to the system's annotation service, with two helpers that name a
 * control through ordinary windows instead. The constructor obtains the service, describe
 * annotates a control and remembers its handle, and clear goes through the remembered handles to
 * undo that.
 */
#include "platform/win32/win32_accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include <array>

#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

AccessibleAnnotations::AccessibleAnnotations()
{
    // S_FALSE, given when this thread had COM already, counts as success and needs its own
    // CoUninitialize. A thread set up in another mode fails here, yet the service can still be
    // created, so the result is kept just for the destructor.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(started);
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

AccessibleAnnotations::~AccessibleAnnotations()
{
    // The order matters: clear still calls the service, and the service must be released before
    // COM is shut down.
    clear();
    if (services_ != nullptr)
        services_->Release();
    if (comStarted_)
        CoUninitialize();
}

void AccessibleAnnotations::describe(HWND control, std::u16string_view name, std::u16string_view description)
{
    if (services_ == nullptr)
        return;
    const auto wideName = toWide(name);
    const auto wideDescription = toWide(description);
    // A screen reader that misses an annotation still reads the control as the system describes
    // it: nothing here is worth failing the window for.
    services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                              wideName.c_str());
    services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              PROPID_ACC_DESCRIPTION, wideDescription.c_str());
    // Remembered even if a call above failed, as the results are not looked at.
    annotated_.push_back(control);
}

void AccessibleAnnotations::clear()
{
    if (services_ != nullptr) {
        std::array<MSAAPROPID, 2> properties{PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        for (const HWND control : annotated_)
            services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      properties.data(), static_cast<int>(properties.size()));
    }
    // Emptied so that a second call, such as the destructor's, finds nothing to do.
    annotated_.clear();
}

HWND createReaderLabel(HWND parent, std::u16string_view name)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    const auto text = toWide(name);
    // No ID of a control: the label is never looked up, and a failure leaves only the name out.
    return CreateWindowExW(0, L"Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                           parent, nullptr, instance, nullptr);
}

void nameByWindowText(HWND list, std::u16string_view name)
{
    SetWindowTextW(list, toWide(name).c_str());
}

} // namespace zembrel::platform::win32
