// What a screen reader reads of the current row as it moves in each list: the item a focus
// event names carries the row's text, its index among the list's rows, the row count, and the
// focused and selected states. (Qt's offscreen platform has no accessibility bridge, so no event
// goes out here; the end-to-end test hears the events over a real accessibility bus.)
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "platform/qt/qt_row_accessibility.h"
#include "platform/qt/qt_window.h"

namespace zembrel::testing {
namespace {

class RowAccessibility : public WindowTest {
protected:
    void startActive()
    {
        auto lines = QStringLiteral("(^_^)\r\nこんにちは\r\n");
        for (int i = 0; i < 40; ++i)
            lines += QStringLiteral("row %1 ☕\r\n").arg(i);
        lines += QStringLiteral("ありがとう（＾ー＾）");
        writeFile(QStringLiteral("a.txt"), lines.toUtf8());
        writeFile(QStringLiteral("b.txt"), "b\n");
        writeFile(QStringLiteral("カタカナ.txt"), "c\n");
        makeFolder(QStringLiteral("sub"));
        makeFolder(QStringLiteral("下位"));
        start();
        auto& window = static_cast<platform::qt::QtWindow&>(application().window());
        QApplication::setActiveWindow(window.widget());
    }
};

// What a bridge reads of the item that the focus event of view's current row names.
struct Heard {
    QString name;
    int index = -1;
    int rows = -1;
    bool focused = false;
    bool selected = false;
};

// The item Qt's own list and tree views name in their focus events: the cell of the current
// row as the view shows it (a tree's rows counted from its top, through every open branch).
QAccessibleInterface* currentItemOf(QAbstractItemView* view)
{
    auto* list = QAccessible::queryAccessibleInterface(view);
    auto current = view->currentIndex();
    if (list == nullptr || list->tableInterface() == nullptr || !current.isValid())
        return nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        int row = 0;
        while ((current = tree->indexAbove(current)).isValid())
            ++row;
        return list->tableInterface()->cellAt(row, 0);
    }
    const int child = platform::qt::accessibleChildOf(view, current);
    return child >= 0 ? list->child(child) : nullptr;
}

Heard hear(QAbstractItemView* view)
{
    QCoreApplication::processEvents();
    Heard heard;
    auto* list = QAccessible::queryAccessibleInterface(view);
    auto* item = currentItemOf(view);
    EXPECT_NE(item, nullptr) << "the current row has no accessible item";
    if (item == nullptr)
        return heard;
    EXPECT_EQ(item->parent()->object(), view);
    EXPECT_EQ(item->text(QAccessible::Name), view->currentIndex().data(Qt::DisplayRole).toString());
    heard.name = item->text(QAccessible::Name);
    heard.index = list->indexOfChild(item);
    heard.rows = list->tableInterface() != nullptr ? list->tableInterface()->rowCount() : -1;
    heard.focused = item->state().focused;
    heard.selected = item->state().selected;
    return heard;
}

void key(QAbstractItemView* view, Qt::Key k) { QTest::keyClick(view, k); }

// Typed text as an input method or a keyboard layout hands it over: QTest types ASCII only.
void type(QAbstractItemView* view, const QString& text)
{
    for (const auto c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &release);
    }
}

// What a person does in a list, and the row it leads to (-1: further down than row 1).
struct Move {
    std::function<void(QAbstractItemView*)> act;
    int row;
    const char* what;
};

TEST_F(RowAccessibility, EveryMoveInTheEntryListLeadsToAnItemWithTheRowsTextIndexAndCount)
{
    startActive();
    clickFile(QStringLiteral("a.txt"));
    auto* view = entries();
    view->setFocus();
    const int rows = view->model()->rowCount();
    const std::vector<Move> moves{
        {[](auto* v) { key(v, Qt::Key_Down); }, 0, "Down"},
        {[](auto* v) { key(v, Qt::Key_Down); }, 1, "Down"},
        {[](auto* v) { key(v, Qt::Key_End); }, rows - 1, "End"},
        {[](auto* v) { key(v, Qt::Key_Home); }, 0, "Home"},
        {[](auto* v) { key(v, Qt::Key_PageDown); }, -1, "PageDown"},
        {[](auto* v) { type(v, QStringLiteral("こん")); }, 1, "typing こん"},
        {[](auto* v) { key(v, Qt::Key_PageUp); }, 0, "PageUp"},
        {[this, rows](auto*) { clickEntry(rows - 1); }, rows - 1, "a click"},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        move.act(view);
        const auto got = hear(view);
        if (move.row >= 0)
            EXPECT_EQ(got.index, move.row);
        else
            EXPECT_GT(got.index, 1);
        EXPECT_EQ(got.index, view->currentIndex().row());
        EXPECT_EQ(got.rows, rows);
        EXPECT_TRUE(got.focused);
        EXPECT_TRUE(got.selected);
    }
    EXPECT_EQ(hear(view).name, QStringLiteral("ありがとう（＾ー＾）"));
}

TEST_F(RowAccessibility, TheFileAndFolderListsLeadToTheirRowsItemsToo)
{
    startActive();
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(files()), static_cast<QAbstractItemView*>(folders())}) {
        SCOPED_TRACE(view->accessibleName().toStdString());
        view->setFocus();
        for (const auto k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home}) {
            key(view, k);
            const auto got = hear(view);
            EXPECT_GE(got.index, 0);
            EXPECT_GT(got.rows, 0);
            EXPECT_TRUE(got.focused);
        }
    }
}

TEST_F(RowAccessibility, AnEntryRowIsNamedByWhatTheRowShowsOfALongEntry)
{
    writeFile(QStringLiteral("long.txt"), QString(5000, QChar(u'あ')).toUtf8());
    start();
    clickFile(QStringLiteral("long.txt"));
    auto* list = QAccessible::queryAccessibleInterface(entries());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    auto* row = list->tableInterface()->cellAt(0, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), entries()->model()->index(0, 0).data(Qt::DisplayRole).toString());
    EXPECT_LT(row->text(QAccessible::Name).size(), 5000);
}

} // namespace
} // namespace zembrel::testing
