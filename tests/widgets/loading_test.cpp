// Selecting a list file shows its lines as entries.
#include "window_fixture.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace zembrel::testing {
namespace {

using Loading = WindowTest;

TEST_F(Loading, SelectedFileFillsTheEntryListInFileOrder)
{
    struct Case {
        const char* bytes;
        QStringList entries;
    };
    const Case cases[] = {
        {"A\r\nB\r\nC\r\n", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"A\r\nB\r\nC", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"A\r\n\r\nB", {QStringLiteral("A"), QString(), QStringLiteral("B")}},
        {"\r\n", {QString()}},
        {"", {}},
        {"dup\ndup\rdup", {QStringLiteral("dup"), QStringLiteral("dup"), QStringLiteral("dup")}},
        {"  spaced \t\r\n", {QStringLiteral("  spaced \t")}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        writeFile(QStringLiteral("case%1.txt").arg(i), cases[i].bytes);
    start();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        clickFile(QStringLiteral("case%1.txt").arg(i));
        EXPECT_EQ(entryTexts(), cases[i].entries) << "case " << i;
    }
}

TEST_F(Loading, Cp932AndUtf8FilesShowTheSameText)
{
    // (^_^)ソ～① in CP932: 0x835C has "\" as its second byte, 0x8160 is Microsoft's wave dash.
    writeFile(QStringLiteral("sjis.txt"), "(^_^)\x83\x5c\x81\x60\x87\x40\xb1\r\n");
    writeFile(QStringLiteral("utf8.txt"), "(^_^)ソ～①ｱ\r\n");
    writeFile(QStringLiteral("bom.txt"), "\xef\xbb\xbf(^_^)ソ～①ｱ\r\n");
    start();
    for (const auto* name : {"sjis.txt", "utf8.txt", "bom.txt"}) {
        clickFile(QString::fromLatin1(name));
        EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("(^_^)ソ～①ｱ")}) << name;
    }
}

TEST_F(Loading, AnotherFileReplacesTheEntriesAndKeepsTheEntryBox)
{
    writeFile(QStringLiteral("one.txt"), "1a\r\n1b\r\n");
    writeFile(QStringLiteral("two.txt"), "2a\r\n");
    start();
    clickFile(QStringLiteral("one.txt"));
    clickEntry(1);
    entryBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(entryBox(), QStringLiteral("!"));
    clickFile(QStringLiteral("two.txt"));
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("2a")});
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("1b!"));
    EXPECT_FALSE(entries()->selectionModel()->hasSelection());
}

TEST_F(Loading, ANewListStartsAtItsTopWithNoRowCurrent)
{
    QByteArray longList;
    for (int i = 0; i < 200; ++i)
        longList += "long " + QByteArray::number(i) + "\r\n";
    QByteArray shortList;
    for (int i = 0; i < 60; ++i)
        shortList += "short " + QByteArray::number(i) + "\r\n";
    writeFile(QStringLiteral("long.txt"), longList);
    writeFile(QStringLiteral("short.txt"), shortList);
    start();
    // Scrolled to its end by the keyboard, then by the wheel's way, the scroll bar.
    for (const bool byKey : {true, false}) {
        clickFile(QStringLiteral("long.txt"));
        entries()->setFocus();
        if (byKey)
            QTest::keyClick(entries(), Qt::Key_End);
        else
            entries()->verticalScrollBar()->setValue(entries()->verticalScrollBar()->maximum());
        ASSERT_GT(entries()->indexAt(QPoint(1, 1)).row(), 100);
        clickFile(QStringLiteral("short.txt"));
        EXPECT_EQ(entries()->indexAt(QPoint(1, 1)).row(), 0) << (byKey ? "End" : "scroll bar");
        EXPECT_FALSE(entries()->currentIndex().isValid());
        EXPECT_FALSE(entries()->selectionModel()->hasSelection());
    }
}

// Qt's raster engine hands a large fill, such as a long scroll bar's gradient, to its global pool
// of threads; the program keeps that pool at one thread for the whole run instead of one started
// per processor on the first such paint.
TEST_F(Loading, ALongListsScrollBarIsPaintedWithoutStartingAThreadPerProcessor)
{
    QByteArray longList;
    for (int i = 0; i < 2000; ++i)
        longList += "line " + QByteArray::number(i) + "\n";
    writeFile(QStringLiteral("long.txt"), longList);
    start();
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const auto before = threads();
    clickFile(QStringLiteral("long.txt"));
    auto* bar = entries()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 1'000));
    bar->repaint();
    // The pool's one thread, and one the program may have started meanwhile (the emoji's
    // pictures after the first paint); a thread per processor without the limit.
    EXPECT_LE(threads() - before, 2);
}

TEST_F(Loading, KeyboardSelectsFilesAsClicksDo)
{
    writeFile(QStringLiteral("a.txt"), "from a\r\n");
    writeFile(QStringLiteral("b.txt"), "from b\r\n");
    start();
    files()->setFocus();
    QTest::keyClick(files(), Qt::Key_End);
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("from b")});
    QTest::keyClick(files(), Qt::Key_Up);
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("from a")});
}

TEST_F(Loading, FileIsReadAfreshWhenSelectedAgain)
{
    writeFile(QStringLiteral("a.txt"), "old\r\n");
    writeFile(QStringLiteral("b.txt"), "b\r\n");
    start();
    clickFile(QStringLiteral("a.txt"));
    writeFile(QStringLiteral("a.txt"), "new\r\n");
    clickFile(QStringLiteral("b.txt"));
    clickFile(QStringLiteral("a.txt"));
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("new")});
}

TEST_F(Loading, OddBytesKeepTheRestOfTheLine)
{
    // A NUL (shown as its stand-in), an invalid CP932 byte, an unmapped pair, and a lead byte cut
    // by the line end.
    writeFile(QStringLiteral("odd.txt"), QByteArray("a\0b\r\n\x80x\x85\x40y\r\nz\x81\r\nlast", 20));
    start();
    clickFile(QStringLiteral("odd.txt"));
    EXPECT_EQ(entryTexts(), (QStringList{QStringLiteral("a\uFFFDb"), QStringLiteral("\uFFFDx\uFFFD@y"),
                                         QStringLiteral("z\uFFFD"), QStringLiteral("last")}));
}

TEST_F(Loading, OneHugeLineLoadsAsOneEntry)
{
    writeFile(QStringLiteral("huge.txt"), QByteArray(100 * 1024 * 1024, 'x'));
    start();
    clickFile(QStringLiteral("huge.txt"));
    QCoreApplication::processEvents();
    ASSERT_EQ(entries()->model()->rowCount(), 1);
    EXPECT_EQ(application().form().List1.item(0).size(), std::size_t{100} * 1024 * 1024);

    // Too long for the entry box to lay out in reasonable time: said so, the box keeps its text.
    entryBox()->setPlainText(QStringLiteral("mine"));
    ReportCatcher reports(system());
    clickEntry(0);
    EXPECT_EQ(reports.count(), 1);
    // The report names the entry: its file and line.
    EXPECT_TRUE(reports.lastText().endsWith(QStringLiteral("対象: ") + pathOf(QStringLiteral("huge.txt")) +
                                            QStringLiteral("（1 行目）")))
        << reports.lastText().toStdString();
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("mine"));
}

// Loads of large lists show it (the handler's choice is tested with the dispatcher); here the
// pointer itself: busy over the window, then as it was.
TEST_F(Loading, BusyPointerShowsAndGoesAgain)
{
    start();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    system().showBusy(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    system().showBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace zembrel::testing
