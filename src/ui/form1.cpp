#include "ui/form1.h"

#include <array>

#include "ui/app_icon.h"

namespace zembrel::ui {

namespace {

using platform::ControlKind;
using platform::ControlLayout;

// Twips; every value divides by 15, one pixel at 96 dots per inch.
constexpr std::array<ControlLayout, 7> kControls{{
    {ControlKind::DriveList, {240, 240, 3855, 300}, {}, {}},
    {ControlKind::FolderList, {240, 720, 3135, 7860}, {}, {}},
    {ControlKind::FileList, {3600, 720, 2775, 7830}, {}, u"*.txt"},
    {ControlKind::EntryList, {6600, 120, 7695, 8520}, {}, {}},
    {ControlKind::EntryBox, {240, 8760, 12015, 615}, {}, {}},
    {ControlKind::Button, {12600, 8760, 1695, 615}, u"コピー", {}},
    {ControlKind::Button, {4680, 120, 1695, 495}, u"終了", {}},
}};

} // namespace

const platform::WindowLayout& form1Layout()
{
    static const platform::WindowLayout layout{u"Zembrel", 14490, 9510, kControls, appIcon()};
    return layout;
}

Form1 bindForm1(platform::Window& window, platform::System& system)
{
    return Form1{
        window.driveList(control::Drive1), window.folderList(control::Dir1),
        window.fileList(control::File1),   window.entryList(control::List1),
        window.entryBox(control::Text1),   system,
    };
}

} // namespace zembrel::ui
