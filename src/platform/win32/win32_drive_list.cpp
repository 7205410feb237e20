/*
 * Keeps a drop-down list of drives in step with the folder in use. showDriveOf selects a path's
 * drive and remembers the path as the last one open there. When the user picks another drive,
 * settle raises DriveChanged, and drive then tells which folder to open: the remembered one if it
 * still exists, else the root. followed_ holds the root last shown or announced, which is how
 * settle tells a real change from a repeat.
 */
#include "platform/win32/win32_drive_list.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "platform/win32/win32_path.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

// The drop-down part: the control's height covers the list as it opens, not the closed box.
constexpr int kOpenListRows = 12;

// Compares ordinally without regard to case, so "C:" matches "c:" and a share matches however it
// was typed.
bool sameRoot(std::u16string_view a, std::u16string_view b)
{
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// "C:" for a drive, "\\server\share\" for a share: what the folder list opens.
std::u16string driveRootOf(std::u16string_view path)
{
    if (const char16_t letter = driveLetterOf(path); letter != 0)
        return {letter, u':'};
    return rootOf(path);
}

std::u16string labelOf(const std::wstring& root)
{
    // Asking a drive with no medium for its label fails at once (critical-error boxes are
    // off); a drive that is not ready is listed without one.
    std::array<wchar_t, MAX_PATH + 1> label{};
    // The call wants the trailing backslash, so fill passes "C:\" here and not the shortened "C:".
    if (!GetVolumeInformationW(root.c_str(), label.data(), static_cast<DWORD>(label.size()), nullptr,
                               nullptr, nullptr, nullptr, 0))
        return {};
    return toU16(label.data());
}

std::u16string captionOf(const std::u16string& root, const std::u16string& label)
{
    std::u16string caption = root;
    // Expects a capital letter: "C:" with the label DATA becomes "c: [DATA]". A share's root stays
    // as it is.
    if (driveLetterOf(root) != 0)
        caption[0] = static_cast<char16_t>(caption[0] - u'A' + u'a');
    if (!label.empty())
        caption += u" [" + label + u"]";
    return caption;
}

} // namespace

Win32DriveList::Win32DriveList(std::size_t control, HWND parent, const PixelRect& rect)
    : Win32Control(control, createChildControl({.windowClass = WC_COMBOBOXW,
                                                .style = CBS_DROPDOWNLIST | WS_VSCROLL,
                                                .parent = parent,
                                                .control = control,
                                                .rect = {rect.left, rect.top, rect.width,
                                                         rect.height * kOpenListRows}}))
{
}

std::u16string Win32DriveList::selectedRoot() const
{
    // CB_GETCURSEL gives -1 when nothing is selected; the drive followed last stands in then.
    const auto index = SendMessageW(handle(), CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size())
        return followed_;
    return drives_[static_cast<std::size_t>(index)].root;
}

std::u16string Win32DriveList::drive() const
{
    const auto root = selectedRoot();
    for (const auto& [drive, folder] : lastOpen_) {
        if (!sameRoot(drive, root))
            continue;
        // The folder may have been deleted or its medium removed since it was open; the root is
        // given in that case.
        const DWORD attributes = GetFileAttributesW(toWide(extendedLengthPath(folder)).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return folder;
    }
    return root;
}

void Win32DriveList::showDriveOf(std::u16string_view path)
{
    const auto root = driveRootOf(path);
    // The drives are read again just when the root is missing from the list. Selecting by message
    // sends no CBN_SELCHANGE, so following a path raises no event.
    if (lists(root))
        select(root);
    else
        fill(root);
    followed_ = root;
    const auto kept = std::find_if(lastOpen_.begin(), lastOpen_.end(),
                                   [&root](const auto& last) { return sameRoot(last.first, root); });
    if (kept != lastOpen_.end())
        kept->second = path;
    else
        lastOpen_.emplace_back(root, path);
}

void Win32DriveList::onCommand(WORD code)
{
    switch (code) {
    // Opening the list refreshes it, so drives that came or went show up, and the selection is
    // carried over.
    case CBN_DROPDOWN: fill(selectedRoot()); break;
    case CBN_SELCHANGE:
        // While the list is open, moving through it only looks at the drives.
        if (!SendMessageW(handle(), CB_GETDROPPEDSTATE, 0, 0))
            settle();
        break;
    case CBN_CLOSEUP: settle(); break;
    default: break;
    }
}

void Win32DriveList::settle()
{
    const auto picked = selectedRoot();
    if (picked.empty() || sameRoot(picked, followed_))
        return;
    // Set before the event is raised, so that a further notification for the same pick finds
    // nothing changed.
    followed_ = picked;
    raise(ControlEvent::DriveChanged);
}

void Win32DriveList::fill(const std::u16string& root)
{
    std::vector<Drive> drives;
    // The first call gives the length needed. The roots follow one another, each ended by a zero,
    // with an empty one last: from "C:\" the loop steps 3 + 1 characters to the next.
    const DWORD length = GetLogicalDriveStringsW(0, nullptr);
    std::wstring roots(length, L'\0');
    if (length != 0 && GetLogicalDriveStringsW(length, roots.data()) != 0) {
        for (const wchar_t* p = roots.c_str(); *p != L'\0'; p += wcslen(p) + 1) {
            const std::wstring drivePath(p); // "C:\"
            const auto driveRoot = driveRootOf(toU16(drivePath));
            drives.push_back({driveRoot, captionOf(driveRoot, labelOf(drivePath))});
        }
    }
    // Stored before the check below, since lists searches drives_.
    drives_ = std::move(drives);
    // A share, or a drive that is gone, is not among the logical drives; it is added at the end
    // without asking for a label.
    if (!root.empty() && !lists(root))
        drives_.push_back({root, captionOf(root, {})});
    SendMessageW(handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle(), CB_RESETCONTENT, 0, 0);
    // The box does not sort, so its indexes match those of drives_, which selectedRoot and select
    // rely on.
    for (const auto& d : drives_)
        SendMessageW(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(d.caption).c_str()));
    SendMessageW(handle(), WM_SETREDRAW, TRUE, 0);
    // Resetting the content dropped the selection, so it is made anew.
    select(root);
}

bool Win32DriveList::lists(std::u16string_view root) const
{
    return std::any_of(drives_.begin(), drives_.end(), [root](const Drive& d) { return sameRoot(d.root, root); });
}

// A root that is not listed leaves the selection as it was; after fill with an empty root that
// means none.
void Win32DriveList::select(const std::u16string& root)
{
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (sameRoot(drives_[i].root, root)) {
            SendMessageW(handle(), CB_SETCURSEL, i, 0);
            return;
        }
    }
}

} // namespace zembrel::platform::win32
