// Keyboard, focus and rows as a person meets them: the first arrow key in a list, where the focus
// shows, and rows that fit every line whichever comes first.
#include "fallback_spacing.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

#include <cmath>

#include "platform/qt/qt_window.h"
#include "ui/form1.h"

namespace zembrel::testing {
namespace {

// Drives the real window with synthetic key presses, then checks the result twice over: in the
// widgets' state and in the pixels of a grabbed image. The helpers build on each other. tabTo
// sends its keys to whatever holds the focus, so startActive has to run first, and ringShowsAround
// reads the window as it is painted at that moment. The row height test needs no focus and so uses
// plain start.
class EverydayUse : public WindowTest {
protected:
    platform::qt::QtWindow& window() { return static_cast<platform::qt::QtWindow&>(application().window()); }

    void startActive()
    {
        start();
        // Qt reports a focus widget only while a window is active; without this tabTo would have
        // no widget to send Tab to.
        QApplication::setActiveWindow(window().widget());
    }

    void tabTo(std::size_t control)
    {
        // Sends nothing if the control already has the focus. The control must be reachable by
        // Tab, since nothing else ends the loop.
        while (QApplication::focusWidget() != window().controlWidget(control))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Null if the window has no focus frame, so a test asserts on it before using it.
    QFocusFrame* ring() { return window().widget()->findChild<QFocusFrame*>(); }

    // Whether a ring of colour other than the window's own surrounds widget's outside.
    bool ringShowsAround(QWidget* widget)
    {
        QCoreApplication::processEvents();
        const auto image = window().widget()->grab().toImage();
        const auto background = window().widget()->palette().color(QPalette::Window).rgb();
        const auto scale = image.devicePixelRatio();
        // Relative to the parent, so it matches the grabbed image only for a direct child of the
        // window's widget.
        const auto g = widget->geometry();
        // The middle of each side, one logical pixel out. QRect::right() is left + width - 1: with
        // left 10 and width 100 it is 109, and the sample is taken at 110.
        const QPoint outside[] = {{g.center().x(), g.top() - 1}, {g.center().x(), g.bottom() + 1},
                                  {g.left() - 1, g.center().y()}, {g.right() + 1, g.center().y()}};
        for (const auto& p : outside) {
            const auto pixel = image.pixel(static_cast<int>(p.x() * scale), static_cast<int>(p.y() * scale));
            // Compares without the alpha byte. One side showing the background is enough to fail.
            if ((pixel & 0xffffffU) == (background & 0xffffffU))
                return false;
        }
        return true;
    }

    // Tab into the file list, then the entry list: each loads nothing until the first arrow key,
    // which picks the first row.
    void expectFirstArrowPicksTheFirstRow(Qt::Key key)
    {
        // Two files with different text, so the loaded entries tell which row was picked.
        writeFile(QStringLiteral("a.txt"), "first\r\nsecond\r\nthird\r\n");
        writeFile(QStringLiteral("b.txt"), "other\r\n");
        startActive();

        tabTo(ui::control::File1);
        EXPECT_TRUE(entryTexts().isEmpty()) << "Tab into the file list loads nothing";
        QTest::keyClick(files(), key);
        EXPECT_EQ(files()->currentRow(), 0);
        EXPECT_EQ(entryTexts(), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));

        tabTo(ui::control::List1);
        EXPECT_TRUE(entryBox()->toPlainText().isEmpty()) << "Tab into the entry list picks nothing";
        QTest::keyClick(entries(), key);
        EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("first"));
        // From a selected row the arrows move on as usual.
        QTest::keyClick(entries(), Qt::Key_Down);
        EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("second"));
    }
};

TEST_F(EverydayUse, FirstDownAfterTabSelectsTheFirstRowAndLoadsIt)
{
    expectFirstArrowPicksTheFirstRow(Qt::Key_Down);
}

TEST_F(EverydayUse, FirstUpAfterTabSelectsTheFirstRowAndLoadsIt)
{
    expectFirstArrowPicksTheFirstRow(Qt::Key_Up);
}

TEST_F(EverydayUse, FocusIsMarkedFromTheStartAndOnAnEmptyList)
{
    startActive();
    EXPECT_EQ(QApplication::focusWidget(), drives());
    ASSERT_NE(ring(), nullptr);
    EXPECT_TRUE(ring()->isVisible());
    EXPECT_EQ(ring()->widget(), drives());
    EXPECT_TRUE(ringShowsAround(drives()));

    tabTo(ui::control::List1);
    // With no rows there is no row to mark, so the ring alone has to show the focus.
    ASSERT_EQ(entries()->model()->rowCount(), 0);
    EXPECT_EQ(ring()->widget(), entries());
    EXPECT_TRUE(ringShowsAround(entries()));
    // The ring must have left the drive list as well as reached this one.
    EXPECT_FALSE(ringShowsAround(drives()));
}

TEST_F(EverydayUse, FocusedRowIsMarkedOnASelectedRowToo)
{
    writeFile(QStringLiteral("a.txt"), "x");
    startActive();
    tabTo(ui::control::File1);
    QTest::keyClick(files(), Qt::Key_Down);
    ASSERT_EQ(files()->selectedItems().size(), 1);

    const auto image = files()->viewport()->grab().toImage();
    const auto row = files()->visualItemRect(files()->item(0));
    const auto mark = files()->palette().color(QPalette::HighlightedText).rgb() & 0xffffffU;
    const auto scale = image.devicePixelRatio();
    // Along the row's bottom edge, just inside: the mark, in the selected row's text colour.
    int marked = 0;
    // Counts columns, not pixels: the break leaves a column after its first match. A row 200 wide
    // needs more than 50, so a mark with gaps passes too.
    for (int x = row.left() + 4; x < row.right() - 4; ++x) {
        for (int y = row.bottom() - 3; y <= row.bottom(); ++y) {
            if ((image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale)) & 0xffffffU) == mark) {
                ++marked;
                break;
            }
        }
    }
    EXPECT_GT(marked, row.width() / 4);
}

qreal tallestFallbackSpacing(const QFont& font)
{
    return tests::tallestFallbackSpacing(font, QStringLiteral("漢字Ag🐢( ͡° ͜ʖ ͡°)"));
}

TEST_F(EverydayUse, EntryRowsAreAsTallWhicheverLineComesFirst)
{
    // Each file has two lines, because the second row is the one measured.
    const QByteArray files[] = {"plain ascii\nその他\n", "漢字から始まる\nascii\n", "🐢 first\nx\n",
                                "( ͡° ͜ʖ ͡°)\n(｡･ω･｡)\n", "\nempty first\n"};
    for (std::size_t i = 0; i < std::size(files); ++i)
        writeFile(QStringLiteral("%1.txt").arg(i), files[i]);
    start();
    const auto spacing = tallestFallbackSpacing(entries()->font());
    int height = -1;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        clickFile(QStringLiteral("%1.txt").arg(i));
        QCoreApplication::processEvents();
        const auto rowHeight = entries()->visualRect(entries()->model()->index(1, 0)).height();
        // Row heights are whole pixels, so a spacing of 22.4 asks for at least 23.
        EXPECT_GE(rowHeight, std::ceil(spacing)) << "file " << i;
        // The first file sets the height that the later ones must equal.
        if (height < 0)
            height = rowHeight;
        EXPECT_EQ(rowHeight, height) << "file " << i;
    }
}

} // namespace
} // namespace zembrel::testing
