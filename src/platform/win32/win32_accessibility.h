#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

struct IAccPropServices;

namespace zembrel::platform::win32 {

// The names and descriptions a screen reader gives the window's controls: annotations on the
// system's own accessible objects of the standard controls (MSAA dynamic annotation), so the
// controls keep everything else the system says of them (role, state, value, items).
class AccessibleAnnotations {
public:
    // Without COM or the accessibility service (a system without them) annotating does nothing.
    AccessibleAnnotations();
    ~AccessibleAnnotations();
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    void describe(HWND control, std::u16string_view name, std::u16string_view description);
    // Takes the annotations back; to be done while the controls still exist.
    void clear();

private:
    bool comStarted_ = false;
    IAccPropServices* services_ = nullptr;
    std::vector<HWND> annotated_;
};

} // namespace zembrel::platform::win32
