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

// A label for the control that the caller creates next, named name, as a dialog's static text
// names the list or text box after it: Windows' own accessible object of a list view, list box,
// combo box or edit control takes its name from the nearest static text before it in z-order
// (creation order), which is what screen readers read first. Visible (a hidden label is passed
// over) but without size, so nothing shows, and no tab stop.
HWND createReaderLabel(HWND parent, std::u16string_view name);

// Gives a list view or list box name as its window text, which it never shows: accessible
// objects that read no label (Wine's, the system's generic one) name a window by its text.
void nameByWindowText(HWND list, std::u16string_view name);

} // namespace zembrel::platform::win32
