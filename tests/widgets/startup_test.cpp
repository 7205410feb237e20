// The window as it first appears: layout, captions, tab order, and the start folder's files.
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include <QFile>
#include <QTreeWidgetItemIterator>

#include "layout_pixels.h"
#include "platform/qt/qt_window.h"
#include "ui/form1.h"

namespace zembrel::testing {
namespace {

using StartUp = WindowTest;

// Each expected size and place is computed from ui::form1Layout() by test_data::pixelsAt at 96
// dpi, so a change to the layout table moves both sides together. What the test pins is that the
// widgets follow the table.
TEST_F(StartUp, WindowHasTheFixedLayoutAtDevicePixels)
{
    start();
    auto& window = static_cast<platform::qt::QtWindow&>(application().window());
    EXPECT_EQ(window.widget()->windowTitle(), QStringLiteral("Zembrel"));
    // Qt's pixels are device-independent: the layout at 96 dpi, whatever the screen.
    const auto& layout = ui::form1Layout();
    EXPECT_EQ(window.widget()->size(),
              QSize(test_data::pixelsAt(layout.clientWidth, 96), test_data::pixelsAt(layout.clientHeight, 96)));
    EXPECT_FALSE(window.widget()->windowIcon().isNull());

    const auto placeOf = [](const QWidget* widget) {
        const auto r = widget->geometry();
        return test_data::PixelBox{r.x(), r.y(), r.width(), r.height()};
    };
    // The loop relies on one shared numbering: position i in layout.controls and controlWidget(i)
    // must mean the same control, as the ui::control constants do further down.
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        EXPECT_EQ(placeOf(window.controlWidget(i)), test_data::pixelsAt(layout.controls[i].rect, 96))
            << "control " << i;
    }

    EXPECT_EQ(copyButton()->text(), QStringLiteral("コピー"));
    EXPECT_EQ(exitButton()->text(), QStringLiteral("終了"));

    // Resizing the window never lays it out again.
    window.widget()->resize(500, 300);
    // Lets any relayout queued by the resize run first. Without it the check could pass just
    // because nothing had been moved yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(placeOf(window.controlWidget(ui::control::Text1)),
              test_data::pixelsAt(layout.controls[ui::control::Text1].rect, 96));
}

// Presses Tab once per control and expects focus to step through the control indexes in order and
// come back to the start.
TEST_F(StartUp, FocusStartsOnTheDriveListAndTabRunsInLayoutOrder)
{
    start();
    auto& window = static_cast<platform::qt::QtWindow&>(application().window());
    // QApplication::focusWidget() names a widget of the active window only, so the window has to
    // be active before any focus is checked.
    QApplication::setActiveWindow(window.widget());
    EXPECT_EQ(QApplication::focusWidget(), drives());
    for (std::size_t i = 1; i <= ui::control::Command2 + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The remainder closes the circle. If Command2 were index 6, tabs 1 to 6 would expect
        // controls 1 to 6, and tab 7 would give 7 % 7 = 0, the first control again.
        const auto expected = i % (ui::control::Command2 + 1);
        EXPECT_EQ(QApplication::focusWidget(), window.controlWidget(expected)) << "after tab " << i;
    }
}

// Ten names go in and four come out. The extension matches in either case (A.TXT), and numbers
// sort by value, so file9 precedes file10. Left out are the hidden file, another extension, a file
// called just "txt", the folders and the pipe.
TEST_F(StartUp, FileListShowsTheStartFoldersListFilesOnly)
{
    writeFile(QStringLiteral("b.txt"), "b");
    writeFile(QStringLiteral("A.TXT"), "a");
    writeFile(QStringLiteral("file10.txt"), "");
    writeFile(QStringLiteral("file9.txt"), "");
    writeFile(QStringLiteral(".hidden.txt"), "h");
    writeFile(QStringLiteral("notes.md"), "n");
    writeFile(QStringLiteral("txt"), "n");
    makeFolder(QStringLiteral("folder.txt"));
    makeFolder(QStringLiteral("sub"));
    // A pipe has a fitting name but is no regular file, and opening one to read can block until
    // something writes to it.
    ASSERT_EQ(::mkfifo(pathOf(QStringLiteral("pipe.txt")).toLocal8Bit().constData(), 0600), 0);

    start();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("A.TXT"), QStringLiteral("b.txt"),
                                        QStringLiteral("file9.txt"), QStringLiteral("file10.txt")}));
    EXPECT_TRUE(files()->selectedItems().isEmpty());
    // The form is expected to hold the path with links resolved, which can differ from folder()
    // where the temporary directory is itself reached through a link.
    EXPECT_EQ(folderPath(), QDir(folder()).canonicalPath());
    EXPECT_FALSE(folders()->findItems(QStringLiteral("sub"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    EXPECT_GE(drives()->count(), 1);
    // No file is selected at the start, so neither the entry list nor the entry box has anything
    // to show.
    EXPECT_TRUE(entryTexts().isEmpty());
    EXPECT_TRUE(entryBox()->toPlainText().isEmpty());
}

// A link is sorted by its target, not by its name: folder-link.txt leads to a folder and so
// appears among the subfolders. The two dangling links must appear in neither list.
TEST_F(StartUp, LinksAreListedAsWhatTheyLeadTo)
{
    writeFile(QStringLiteral("real.txt"), "r");
    makeFolder(QStringLiteral("real"));
    const struct {
        const char* name;
        const char* target;
    } links[] = {
        {"to-file.txt", "real.txt"},
        {"to-folder", "real"},
        {"folder-link.txt", "real"}, // a folder, whatever its name
        {"dangling.txt", "gone"},
        {"dangling", "gone"},
    };
    // The targets are relative, so each is resolved from the folder that holds the link.
    for (const auto& link : links)
        ASSERT_TRUE(QFile::link(QString::fromLatin1(link.target), pathOf(QString::fromLatin1(link.name))));

    start();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("real.txt"), QStringLiteral("to-file.txt")}));
    // The current item is the open start folder. Only its direct children are read, so folders
    // elsewhere in the tree don't matter.
    const auto* open = folders()->currentItem();
    ASSERT_NE(open, nullptr);
    QStringList subfolders;
    for (int i = 0; i < open->childCount(); ++i)
        subfolders.append(open->child(i)->text(0));
    EXPECT_EQ(subfolders, (QStringList{QStringLiteral("folder-link.txt"), QStringLiteral("real"),
                                       QStringLiteral("to-folder")}));
}

TEST_F(StartUp, ExitButtonEndsTheEventLoopWithStatusZero)
{
    writeFile(QStringLiteral("a.txt"), "x\r\ny\r\n");
    start();
    clickFile(QStringLiteral("a.txt"));
    // The click is queued because it must happen inside exec(): asking Qt to quit before its event
    // loop runs has no effect, and exec() would then not return.
    QTimer::singleShot(0, exitButton(), [this] { click(exitButton()); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(StartUp, ClosingTheWindowEndsTheEventLoopWithStatusZero)
{
    start();
    auto& window = static_cast<platform::qt::QtWindow&>(application().window());
    // As with the button, the close waits for the running loop. The captured reference stays valid
    // because exec() returns before this scope ends.
    QTimer::singleShot(0, window.widget(), [&window] { window.widget()->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
} // namespace zembrel::testing

namespace zembrel::testing {
namespace {

// Every row of the folder list: a real folder, never ".." or an empty name.
QStringList folderRows(QTreeWidget* tree)
{
    QStringList rows;
    // The iterator walks the whole tree, including rows under closed branches, so a bad row can't
    // hide in a folded folder.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        rows.append((*it)->text(0));
    return rows;
}

TEST_F(StartUp, StartFolderThatNoLongerExistsOpensTheNearestFolderAbove)
{
    makeFolder(QStringLiteral("kept/gone/deeper"));
    writeFile(QStringLiteral("kept/here.txt"), "here\r\n");
    // The order matters: the process must stand in the folder before it is removed, which leaves
    // it with a current folder that has no path any more. Of kept/gone/deeper only kept survives,
    // so that is the nearest folder above.
    ASSERT_EQ(::chdir(QFile::encodeName(pathOf(QStringLiteral("kept/gone/deeper"))).constData()), 0);
    ASSERT_TRUE(QDir(pathOf(QStringLiteral("kept/gone"))).removeRecursively());
    start();
    EXPECT_EQ(folderPath(), pathOf(QStringLiteral("kept")));
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("here.txt")});
    EXPECT_FALSE(folderRows(folders()).contains(QStringLiteral(".."))) << folderRows(folders()).join(u'|').toStdString();
}

// With separators the 25 levels take 25 × 201 = 5,025 bytes. The exact depth that opens depends on
// the length of the temporary path, so the test sets bounds instead of naming one folder.
TEST_F(StartUp, StartFolderDeeperThanThePathLimitOpensTheNearestFolderAbove)
{
    // 25 folders of 200 characters: 5,000 bytes, beyond PATH_MAX, reached one step at a time.
    const std::string name(200, 'd');
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
    }
    start();
    const auto opened = folderPath();
    // The lower bound: at least the first of the long folders is open, so falling all the way back
    // to the temporary folder fails.
    EXPECT_TRUE(opened.startsWith(folder() + QLatin1Char('/') + QString::fromStdString(name))) << opened.toStdString();
    // PATH_MAX counts bytes, hence the encoded name, and includes the ending null, hence strictly
    // less.
    EXPECT_LT(QFile::encodeName(opened).size(), PATH_MAX);
    EXPECT_FALSE(folderRows(folders()).contains(QStringLiteral("..")));
    // The file list must follow to the same folder as the folder list, which folderPath() reads.
    EXPECT_EQ(QString::fromStdU16String(application().form().File1.path()), opened);
    // Leave it removable: from the inside out, each step a short relative path.
    for (int i = 0; i < 25; ++i) {
        // Climbing comes first because rmdir gets the name as seen from the parent. After 25
        // rounds the process is back in the temporary folder.
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(name.c_str()), 0);
    }
}

} // namespace
} // namespace zembrel::testing
