#include "ui/form1.h"

#include <array>

#include "ui/app_icon.h"

namespace zembrel::ui {

namespace {

using platform::ControlKind;
using platform::ControlLayout;

// Twips; every value divides by 15, one pixel at 96 dots per inch. The accessible names and
// descriptions are what a screen reader says; the buttons are named by their captions.
constexpr std::array<ControlLayout, 7> kControls{{
    {ControlKind::DriveList, {240, 240, 3855, 300}, {}, {},
     {u"ドライブ", u"開くドライブを選びます。"}},
    {ControlKind::FolderList, {240, 720, 3135, 7860}, {}, {},
     {u"フォルダー", u"開いているフォルダーとその中のフォルダーです。Enter かダブルクリックで開きます。"}},
    {ControlKind::FileList, {3600, 720, 2775, 7830}, {}, u"*.txt",
     {u"ファイル", u"開いているフォルダーのリスト ファイルです。選ぶと項目を読み込みます。"}},
    {ControlKind::EntryList, {6600, 120, 7695, 8520}, {}, {},
     {u"項目", u"ファイルの各行です。選ぶと入力欄に入ります。"}},
    {ControlKind::EntryBox, {240, 8760, 12015, 615}, {}, {},
     {u"入力欄", u"コピーする文字列です。編集できます。"}},
    {ControlKind::Button, {12600, 8760, 1695, 615}, u"コピー", {},
     {{}, u"入力欄の文字列をクリップボードにコピーします。"}},
    {ControlKind::Button, {4680, 120, 1695, 495}, u"終了", {},
     {{}, u"Zembrel を終了します。"}},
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
