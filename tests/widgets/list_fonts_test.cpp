// The fonts of the lists' rows: emoji in colour whatever font the row would pick for them, rows
// tall enough for every fallback font whatever the first row holds, and nothing said on standard
// error for a character no installed font has.
#include "fallback_spacing.h"
#include "window_fixture.h"

#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

#include <cmath>

#include "platform/qt/qt_list_fonts.h"

namespace zembrel::testing {
namespace {

class ListFonts : public WindowTest {
protected:
    void startAndLoadFonts()
    {
        start();
        ASSERT_TRUE(QTest::qWaitFor([] { return platform::qt::listFontsLoaded(); }, 30'000));
    }

    // The pixels of the first row of view of a colour (saturated, not the list's own colours).
    static int colouredPixels(QAbstractItemView* view, const QModelIndex& row)
    {
        view->viewport()->repaint();
        const auto image = view->viewport()->grab().toImage();
        const auto rect = view->visualRect(row).intersected(image.rect());
        const int highlight = view->palette().color(QPalette::Highlight).hsvHue();
        int coloured = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                const int apart = std::abs(colour.hsvHue() - highlight);
                if (colour.hsvSaturation() > 120 && colour.value() > 120 && std::min(apart, 360 - apart) > 40)
                    ++coloured;
            }
        }
        return coloured;
    }
};

qreal tallestFallbackSpacing(const QFont& font)
{
    return tests::tallestFallbackSpacing(font, QStringLiteral("漢字Ag🐢( ͡° ͜ʖ ͡°)ಠ_ಠ"));
}

TEST_F(ListFonts, RowsOfEveryListAreTallEnoughWhicheverRowComesFirst)
{
    // ASCII first in every list, before and after the fonts are loaded.
    makeFolder(QStringLiteral("a-folder"));
    makeFolder(QStringLiteral("漢字のフォルダー"));
    writeFile(QStringLiteral("a.txt"), "plain ascii\n");
    writeFile(QStringLiteral("漢字.txt"), "x\n");
    // Large enough that the style's least row height hides nothing.
    const auto previous = QApplication::font();
    auto large = previous;
    large.setPixelSize(30);
    QApplication::setFont(large);
    start();
    const auto spacing = std::ceil(tallestFallbackSpacing(files()->font()));
    const auto rowHeights = [this] {
        return std::array{files()->visualItemRect(files()->item(0)).height(),
                          folders()->visualItemRect(folders()->topLevelItem(0)).height()};
    };
    const auto before = rowHeights();
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::qt::listFontsLoaded(); }, 30'000));
    QCoreApplication::processEvents();
    const auto after = rowHeights();
    for (std::size_t list = 0; list < after.size(); ++list) {
        EXPECT_GE(before[list], spacing) << "list " << list << " before the fonts were loaded";
        EXPECT_GE(after[list], spacing) << "list " << list;
    }
    clickFile(QStringLiteral("a.txt"));
    QCoreApplication::processEvents();
    EXPECT_EQ(entries()->visualRect(entries()->model()->index(0, 0)).height(), after[0]);
    QApplication::setFont(previous);
}

TEST_F(ListFonts, EmojiAreDrawnInColourInEveryList)
{
    ASSERT_FALSE(platform::qt::colourEmojiFamily().isEmpty()) << "no colour emoji font installed";
    // Faces the usual fonts draw in black and white, a heart and a cup with their selector.
    const auto emoji = QStringLiteral("😀😊😂🐱❤️☕");
    makeFolder(emoji);
    writeFile(emoji + QStringLiteral(".txt"), (emoji + QStringLiteral(" 漢字\n")).toUtf8());
    startAndLoadFonts();
    clickFile(emoji + QStringLiteral(".txt"));
    QCoreApplication::processEvents();
    entries()->clearSelection();
    files()->clearSelection();
    folders()->clearSelection();
    EXPECT_GT(colouredPixels(entries(), entries()->model()->index(0, 0)), 20) << "entry list";
    EXPECT_GT(colouredPixels(files(), files()->model()->index(0, 0)), 20) << "file list";
    const auto* folder = folders()->findItems(emoji, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(folder, nullptr);
    EXPECT_GT(colouredPixels(folders(), folders()->indexFromItem(folder)), 20) << "folder list";
}

QStringList* said = nullptr;

void keep(QtMsgType, const QMessageLogContext&, const QString& message)
{
    said->append(message);
}

TEST_F(ListFonts, CharacterNoFontHasIsDrawnWithoutAWord)
{
    // Syriac and Thaana: scripts Qt looks for in every family when the row's font lacks them.
    const auto nowhere = QStringLiteral("ܐܒܓ ހށ");
    ASSERT_FALSE(platform::qt::installedFontsHave(nowhere.at(0).unicode())) << "some font has Syriac";
    writeFile(nowhere + QStringLiteral(".txt"), (nowhere + QStringLiteral("\nಠ_ಠ ") + nowhere + QStringLiteral("\n")).toUtf8());
    QStringList messages;
    said = &messages;
    const auto previous = qInstallMessageHandler(keep);
    // Its name in the file list too, from the first paint on.
    startAndLoadFonts();
    clickFile(nowhere + QStringLiteral(".txt"));
    QCoreApplication::processEvents();
    entries()->viewport()->repaint();
    files()->viewport()->repaint();
    qInstallMessageHandler(previous);
    said = nullptr;
    EXPECT_EQ(entryTexts(), (QStringList{nowhere, QStringLiteral("ಠ_ಠ ") + nowhere}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace zembrel::testing
