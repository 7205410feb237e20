// Picking an entry into the entry box, editing it, and copying the box to the clipboard.
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace zembrel::testing {
namespace {

// The tests drive a started window by mouse and keyboard and compare the entry box and the
// clipboard with the exact text expected. SetUp writes both list files before start(), then opens
// faces.txt, whose rows count from 0: "(^_^)", an empty entry, "(T_T)". It also puts "before" on
// the clipboard, so a copy that did nothing cannot pass for one that worked.
class PickAndCopy : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        writeFile(QStringLiteral("faces.txt"), "(^_^)\r\n\r\n(T_T)\r\n");
        // Longer than a row shows, so a copy of what the row shows would come out cut.
        writeFile(QStringLiteral("long.txt"), "short\n" + longLine + "\n");
        start();
        clickFile(QStringLiteral("faces.txt"));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // 5 + 5000 + 3 = 5008 bytes, all ASCII, so fromLatin1 gives the same text the file shows. As a
    // member initializer it is set before SetUp writes it out.
    const QByteArray longLine = QByteArray("(^_^)") + QByteArray(5000, 'x') + "end";
};

TEST_F(PickAndCopy, SelectedEntryIsCopiedExactly)
{
    clickEntry(2);
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("(T_T)"));
    click(copyButton());
    EXPECT_EQ(clipboard(), QStringLiteral("(T_T)"));
    // Copying leaves the box and the selection as they were.
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("(T_T)"));
    EXPECT_EQ(application().form().List1.selectedIndex(), 2);
}

TEST_F(PickAndCopy, EditedTextWithItsLineBreaksIsCopied)
{
    clickEntry(0);
    entryBox()->setFocus();
    entryBox()->moveCursor(QTextCursor::End);
    // Return in the box starts a new line, which has to reach the clipboard as a single "\n".
    QTest::keyClick(entryBox(), Qt::Key_Return);
    // Text the way an input method commits it.
    QTest::sendKeyEvent(QTest::Click, entryBox(), Qt::Key_unknown, QStringLiteral("よろしく"), Qt::NoModifier);
    click(copyButton());
    EXPECT_EQ(clipboard(), QStringLiteral("(^_^)\nよろしく"));
}

TEST_F(PickAndCopy, EmptyEntryEmptiesTheBoxAndAnEmptyBoxIsCopiedToo)
{
    // Fills the box first; otherwise the empty box after the next pick would prove nothing.
    clickEntry(0);
    clickEntry(1);
    EXPECT_TRUE(entryBox()->toPlainText().isEmpty());
    click(copyButton());
    // A copy that skipped an empty box would leave "before" here.
    EXPECT_EQ(clipboard(), QString());
}

TEST_F(PickAndCopy, SelectingAnEntryReplacesTheUsersEdit)
{
    clickEntry(0);
    entryBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(entryBox(), QStringLiteral("typed"));
    clickEntry(2);
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("(T_T)"));
}

TEST_F(PickAndCopy, KeyboardAloneDoesTheWholeRoad)
{
    entries()->setFocus();
    // End lands on row 2, as the file's last line break adds no further entry.
    QTest::keyClick(entries(), Qt::Key_End);
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("(T_T)"));
    copyButton()->setFocus();
    QTest::keyClick(copyButton(), Qt::Key_Space);
    EXPECT_EQ(clipboard(), QStringLiteral("(T_T)"));
}

TEST_F(PickAndCopy, CtrlZAfterAPickBringsBackTheTextBefore)
{
    clickEntry(0);
    entryBox()->setFocus();
    entryBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(entryBox(), QStringLiteral("typed"));
    clickEntry(2);
    ASSERT_EQ(entryBox()->toPlainText(), QStringLiteral("(T_T)"));
    entryBox()->setFocus();
    // One undo has to take back the whole pick and keep the typed edit, so the pick must enter the
    // box as a single undoable step; QPlainTextEdit::setPlainText would clear the undo history.
    QTest::keyClick(entryBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("(^_^)typed"));
    QTest::keyClick(entryBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("(T_T)"));
}

TEST_F(PickAndCopy, EnterOnAFocusedButtonPressesItAsSpaceDoes)
{
    clickEntry(2);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& key : keys) {
        // Reset on each pass, or the text copied by Space would satisfy the checks for Return and
        // Enter.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        copyButton()->setFocus();
        QTest::keyClick(copyButton(), key.key, key.modifiers);
        EXPECT_EQ(clipboard(), QStringLiteral("(T_T)")) << key.key;
    }
}

TEST_F(PickAndCopy, CtrlCInTheEntryListCopiesTheWholeEntry)
{
    clickFile(QStringLiteral("long.txt"));
    clickEntry(1);
    // The key goes to the list itself, so neither the copy button nor the entry box takes part.
    QTest::keyClick(entries(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromLatin1(longLine));
}

TEST_F(PickAndCopy, LongTextWrapsInsteadOfScrollingSideways)
{
    EXPECT_EQ(entryBox()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(entryBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    entryBox()->setPlainText(QString(400, QChar(u'あ')));
    QCoreApplication::processEvents();
    // Unwrapped, the 400 characters would be one line with nothing to scroll; a maximum above 0
    // shows they were broken into more lines than fit.
    EXPECT_GT(entryBox()->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace zembrel::testing
