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
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

#include <cmath>
#include <optional>
#include <utility>

#include "platform/qt/qt_list_fonts.h"
#include "platform/qt/qt_row_text.h"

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

// Where the drawn pixels of image lie, and their mean colour.
struct Drawn {
    QRect box;
    double red = 0, green = 0, blue = 0;
};

Drawn drawnIn(const QImage& image)
{
    Drawn drawn;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() < 128)
                continue;
            drawn.box |= QRect(x, y, 1, 1);
            drawn.red += colour.redF();
            drawn.green += colour.greenF();
            drawn.blue += colour.blueF();
            ++count;
        }
    }
    if (count > 0) {
        drawn.red /= count;
        drawn.green /= count;
        drawn.blue /= count;
    }
    return drawn;
}

// An emoji's picture in a row is the one Qt draws from the colour font at the row's size, in
// place and colour, whether it comes from the font's bitmap or from Qt (a sequence the font
// joins into one), at each pixel ratio.
// Whether Qt shapes text in font into one glyph of the colour emoji family.
bool oneGlyphByQt(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    return runs.size() == 1 && runs.front().glyphIndexes().size() == 1 &&
           runs.front().rawFont().familyName() == platform::qt::colourEmojiFamily();
}

TEST_F(ListFonts, EmojiPicturesAreWhatQtDrawsInPlaceAndColour)
{
    ASSERT_FALSE(platform::qt::colourEmojiFamily().isEmpty()) << "no colour emoji font installed";
    const auto font = QApplication::font();
    auto emojiFont = font;
    emojiFont.setFamilies(QStringList{platform::qt::colourEmojiFamily()} + font.families());
    // A single emoji is drawn from its character's bitmap; each sequence with whether Qt shapes
    // it into one glyph of the colour font, whose bitmap the row then draws (where not, the row
    // leaves it to Qt), where that is known.
    const std::pair<QString, std::optional<bool>> cases[] = {
        {QStringLiteral("😀"), std::nullopt}, {QStringLiteral("❤️"), std::nullopt},  {QStringLiteral("🐱"), std::nullopt},
        {QStringLiteral("⭐"), std::nullopt}, {QStringLiteral("👍🏽"), true},          {QStringLiteral("👨‍👩‍👧‍👦"), true},
        {QStringLiteral("👩🏽‍🚀"), true},        {QStringLiteral("🇯🇵"), true},          {QStringLiteral("🐈‍⬛"), true},
        {QStringLiteral("🐱‍👍"), false},       {QStringLiteral("🏳️‍🌈"), std::nullopt}, {QStringLiteral("1️⃣"), std::nullopt},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto& [emoji, oneGlyph] : cases) {
            const auto what = emoji.toStdString() + " at " + std::to_string(ratio);
            if (oneGlyph) {
                EXPECT_EQ(oneGlyphByQt(emojiFont, emoji), *oneGlyph) << what;
            }
            const auto image = [ratio] {
                QImage made(QSize(64, 32) * ratio, QImage::Format_ARGB32_Premultiplied);
                made.setDevicePixelRatio(ratio);
                made.fill(Qt::transparent);
                return made;
            };
            // The row puts the picture's baseline on its line's, which its own font makes.
            QTextLayout rowLine(QString(QChar(0xA0)), font);
            rowLine.beginLayout();
            const auto line = rowLine.createLine();
            rowLine.endLayout();
            const qreal baseline = line.ascent();
            auto byQt = image();
            {
                QPainter painter(&byQt);
                painter.setFont(emojiFont);
                painter.drawText(QPointF(0, baseline), emoji);
            }
            auto inRow = image();
            {
                QPainter painter(&inRow);
                QStyleOptionViewItem option;
                option.font = font;
                option.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
                option.textElideMode = Qt::ElideRight;
                platform::qt::drawRowText(
                    &painter, option, QRect(0, 0, 64, 32),
                    platform::qt::prepareRowText(emoji, platform::qt::rowFontRuns(emoji), font, ratio));
            }
            const auto qt = drawnIn(byQt);
            const auto row = drawnIn(inRow);
            ASSERT_FALSE(qt.box.isEmpty()) << what;
            EXPECT_LE(std::abs(qt.box.left() - row.box.left()), 1) << what;
            EXPECT_LE(std::abs(qt.box.right() - row.box.right()), 1) << what;
            EXPECT_LE(std::abs(qt.box.top() - row.box.top()), 1) << what;
            EXPECT_LE(std::abs(qt.box.bottom() - row.box.bottom()), 1) << what;
            EXPECT_NEAR(qt.red, row.red, 0.05) << what;
            EXPECT_NEAR(qt.green, row.green, 0.05) << what;
            EXPECT_NEAR(qt.blue, row.blue, 0.05) << what;
        }
    }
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
