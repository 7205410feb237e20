// The drive list, the folder list and the file list kept in step.
#include "window_fixture.h"

#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <utility>

#include "ui/form1.h"

namespace zembrel::testing {
namespace {

class Navigation : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        writeFile(QStringLiteral("top.txt"), "top entry\r\n");
        makeFolder(QStringLiteral("sub/deeper"));
        makeFolder(QStringLiteral("empty"));
        writeFile(QStringLiteral("sub/inner.txt"), "inner entry\r\n");
        start();
        clickFile(QStringLiteral("top.txt"));
        clickEntry(0);
    }
    QString canonical(const QString& name) const { return QDir(pathOf(name)).canonicalPath(); }
};

TEST_F(Navigation, OpeningAFolderMovesTheFileListAndKeepsTheEntries)
{
    doubleClickFolder(QStringLiteral("sub"));
    EXPECT_EQ(folderPath(), canonical(QStringLiteral("sub")));
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("inner.txt")});
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("top entry")});
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("top entry"));

    clickFile(QStringLiteral("inner.txt"));
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("inner entry")});
}

TEST_F(Navigation, AFolderWithoutListFilesLeavesTheFileListEmpty)
{
    doubleClickFolder(QStringLiteral("empty"));
    EXPECT_TRUE(fileNames().isEmpty());
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("top entry")});
}

TEST_F(Navigation, AnAncestorInTheChainOpensToo)
{
    doubleClickFolder(QStringLiteral("sub"));
    doubleClickFolder(QDir(folder()).dirName());
    EXPECT_EQ(folderPath(), canonical(QString()));
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("top.txt")});
}

TEST_F(Navigation, HighlightingAFolderChangesNothingButEnterOpensIt)
{
    const auto found = folders()->findItems(QStringLiteral("sub"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    folders()->setFocus();
    folders()->setCurrentItem(found.first());
    QCoreApplication::processEvents();
    EXPECT_EQ(folderPath(), canonical(QString()));
    QTest::keyClick(folders(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(folderPath(), canonical(QStringLiteral("sub")));
}

TEST_F(Navigation, ADriveChangeMovesBothListsInOneStep)
{
    // The drive the temporary folder is on, whichever volume that is: picked again in the list,
    // which is the same to the list as picking it anew.
    const int current = drives()->currentIndex();
    drives()->setCurrentIndex(-1);
    drives()->setCurrentIndex(current);
    const auto root = QString::fromStdU16String(application().form().Drive1.drive());
    EXPECT_EQ(folderPath(), root);
    EXPECT_EQ(QString::fromStdU16String(application().form().File1.path()), root);
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("top entry")});
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("top entry"));
}

// The file list of a folder opened afresh starts at its top too, however far the one before
// was scrolled.
TEST_F(Navigation, AFolderOpenedAfreshShowsItsFilesFromTheTop)
{
    for (int i = 0; i < 60; ++i) {
        writeFile(QStringLiteral("many%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x\r\n");
        writeFile(QStringLiteral("sub/more%1.txt").arg(i, 2, 10, QLatin1Char('0')), "y\r\n");
    }
    doubleClickFolder(QDir(folder()).dirName());
    files()->scrollToBottom();
    QCoreApplication::processEvents();
    ASSERT_GT(files()->indexAt(QPoint(1, 1)).row(), 10);
    doubleClickFolder(QStringLiteral("sub"));
    ASSERT_EQ(fileNames().size(), 61);
    EXPECT_EQ(files()->indexAt(QPoint(1, 1)).row(), 0);
    EXPECT_FALSE(files()->currentIndex().isValid());
}

// Each volume opens at the folder last open on it, its root the first time; a folder that has
// gone since gives way to the root.
TEST_F(Navigation, AVolumeOpensWhereItWasLeft)
{
    const auto pick = [this](int index) {
        drives()->setCurrentIndex(-1);
        drives()->setCurrentIndex(index);
    };
    const auto deeper = canonical(QStringLiteral("sub/deeper"));
    const int here = drives()->currentIndex();
    doubleClickFolder(QStringLiteral("sub"));
    doubleClickFolder(QStringLiteral("deeper"));
    pick(here);
    EXPECT_EQ(folderPath(), deeper);
    EXPECT_EQ(drives()->currentIndex(), here);
    // Another volume, where this system has one that opens.
    for (int other = 0; other < drives()->count(); ++other) {
        const ReportCatcher reports(system());
        if (other == here)
            continue;
        pick(other);
        if (reports.count() > 0)
            continue;
        EXPECT_FALSE(folderPath().startsWith(folder())) << folderPath().toStdString();
        pick(here);
        EXPECT_EQ(folderPath(), deeper);
        break;
    }
    doubleClickFolder(QStringLiteral("sub"));
    ASSERT_TRUE(QDir(pathOf(QStringLiteral("sub"))).removeRecursively());
    const ReportCatcher reports(system());
    pick(here);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_TRUE(canonical(QString()).startsWith(folderPath())) << folderPath().toStdString();
    EXPECT_NE(folderPath(), canonical(QString()));
}

// The folders down to the open one and the open one look opened, its subfolders closed: after
// Down the highlighted subfolder is not taken for the open folder. So they stay once the window
// has been painted and the icon theme has been asked: the theme's own pair where it has both,
// Qt's own where the theme has no opened folder (Qt would give its closed one for both).
class FolderLooks : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        makeFolder(QStringLiteral("sub"));
        makeFolder(QStringLiteral("empty"));
        savedPaths_ = QIcon::themeSearchPaths();
        savedTheme_ = QIcon::themeName();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        QIcon::setThemeName(savedTheme_);
        QIcon::setThemeSearchPaths(savedPaths_);
    }

    // A theme of a closed folder in red and, where asked, an opened one in blue, made outside the
    // folder the program shows.
    void useTheme(bool withOpened)
    {
        const auto places = themes_.filePath(QStringLiteral("t/16x16/places"));
        ASSERT_TRUE(QDir().mkpath(places));
        QFile index(themes_.filePath(QStringLiteral("t/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=t\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
        index.close();
        for (const auto& [name, colour] : {std::pair{"folder", Qt::red}, std::pair{"folder-open", Qt::blue}}) {
            if (!withOpened && colour == Qt::blue)
                continue;
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(places + QStringLiteral("/%1.png").arg(QLatin1String(name))));
        }
        QIcon::setThemeSearchPaths({themes_.path()});
        QIcon::setThemeName(QStringLiteral("t"));
    }

    QImage look(const QString& name) const
    {
        const auto found = folders()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        return found.isEmpty() ? QImage() : found.first()->icon(0).pixmap(QSize(16, 16)).toImage();
    }
    QColor colourOf(const QString& name) const { return look(name).pixelColor(8, 8); }

    // Starts, highlights a subfolder with Down, and checks the looks before and after the first
    // paint has been answered; the highlighted subfolder's name.
    QString startAndHighlight()
    {
        start();
        const auto openName = QDir(folder()).dirName();
        const auto parentName = QDir(QDir(folder()).canonicalPath() + QStringLiteral("/..")).canonicalPath();
        folders()->setFocus();
        QTest::keyClick(folders(), Qt::Key_Down);
        const auto highlighted = folders()->currentItem()->text(0);
        EXPECT_NE(highlighted, openName);
        for (const bool painted : {false, true}) {
            if (painted) {
                folders()->viewport()->repaint();
                QCoreApplication::processEvents();
            }
            SCOPED_TRACE(painted ? "after a paint" : "as started");
            EXPECT_FALSE(look(openName).isNull());
            EXPECT_NE(look(openName), look(highlighted));
            EXPECT_EQ(look(QDir(parentName).dirName()), look(openName));
            EXPECT_EQ(look(QStringLiteral("sub")), look(QStringLiteral("empty")));
            if (!painted) {
                // Sharp on the first paint at twice the size too.
                const auto found = folders()->findItems(openName, Qt::MatchExactly | Qt::MatchRecursive);
                EXPECT_TRUE(found.size() == 1 && found.first()->icon(0).availableSizes().contains(QSize(32, 32)));
            }
        }
        return highlighted;
    }

private:
    QTemporaryDir themes_;
    QStringList savedPaths_;
    QString savedTheme_;
};

TEST_F(FolderLooks, TheOpenFolderLooksApartFromAHighlightedOne)
{
    startAndHighlight();
}

TEST_F(FolderLooks, AThemesPairIsUsedWhereItHasBoth)
{
    useTheme(true);
    const auto highlighted = startAndHighlight();
    EXPECT_EQ(colourOf(QDir(folder()).dirName()), QColor(Qt::blue));
    EXPECT_EQ(colourOf(highlighted), QColor(Qt::red));
}

TEST_F(FolderLooks, QtsOwnPairIsKeptWhereTheThemeHasNoOpenedFolder)
{
    useTheme(false);
    const auto highlighted = startAndHighlight();
    EXPECT_NE(colourOf(QDir(folder()).dirName()), QColor(Qt::red));
    EXPECT_NE(colourOf(highlighted), colourOf(QDir(folder()).dirName()));
    // Kept, Qt's pair has all its sizes, for screens scaled beyond twice.
    for (const auto& name : {QDir(folder()).dirName(), highlighted}) {
        const auto found = folders()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.first()->icon(0).availableSizes().contains(QSize(128, 128))) << name.toStdString();
    }
}

} // namespace
} // namespace zembrel::testing
