#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/win32/win32_control.h"

namespace zembrel::platform::win32 {

// A drop-down list of the system's drives, "c: [label]". A drive counts as picked when the
// user settles on it: at once with the arrow keys on the closed list, on closing an open one.
class Win32DriveList final : public DriveList, public Win32Control {
public:
    Win32DriveList(std::size_t control, HWND parent, const PixelRect& rect);

    std::u16string drive() const override;
    void showDriveOf(std::u16string_view path) override;

    void onCommand(WORD code) override;

private:
    struct Drive {
        std::u16string root; // "C:" or "\\server\share\"
        std::u16string caption;
    };

    // Reads the drives afresh; keeps root selected (adding it if the system lists no such drive).
    void fill(const std::u16string& root);
    void select(const std::u16string& root);
    bool lists(std::u16string_view root) const;
    void settle();
    // The selected drive's root, or the one followed where none is selected.
    std::u16string selectedRoot() const;

    std::vector<Drive> drives_;
    // Each drive's root and the folder last open on it, as Windows keeps a current folder per
    // drive; for this run of the program only.
    std::vector<std::pair<std::u16string, std::u16string>> lastOpen_;
    // The drive that the folder list was last moved to, or shown for.
    std::u16string followed_;
};

} // namespace zembrel::platform::win32
