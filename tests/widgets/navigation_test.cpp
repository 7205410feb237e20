// The drive list, the folder list and the file list kept in step.
#include "window_fixture.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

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

} // namespace
} // namespace zembrel::testing
