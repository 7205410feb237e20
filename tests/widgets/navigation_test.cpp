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
    // The drive's own root, whichever volume the temporary folder is on: picked again in the
    // list, which is the same to the list as picking it anew.
    const int current = drives()->currentIndex();
    drives()->setCurrentIndex(-1);
    drives()->setCurrentIndex(current);
    const auto root = QString::fromStdU16String(application().form().Drive1.drive());
    EXPECT_EQ(folderPath(), root);
    EXPECT_EQ(QString::fromStdU16String(application().form().File1.path()), root);
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("top entry")});
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("top entry"));
}

} // namespace
} // namespace zembrel::testing
