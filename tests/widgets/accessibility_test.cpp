// What a screen reader and a reader of emoji get from the window, checked in-process; the
// end-to-end test reads the same over a real accessibility bus.
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGlyphRun>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

#include "platform/qt/qt_window.h"
#include "ui/form1.h"

namespace zembrel::testing {
namespace {

using Accessibility = WindowTest;

TEST_F(Accessibility, DriveListIsNamedForWhatItChoosesAndHoldsTheDriveAsItsValue)
{
    start();
    auto* combo = QAccessible::queryAccessibleInterface(drives());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->role(), QAccessible::ComboBox);
    EXPECT_EQ(combo->text(QAccessible::Name), QStringLiteral("ドライブ"));
    EXPECT_FALSE(combo->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(combo->text(QAccessible::Value), drives()->currentText());
    // What AT-SPI carries of the value.
    ASSERT_NE(combo->textInterface(), nullptr);
    EXPECT_EQ(combo->textInterface()->text(0, -1), drives()->currentText());
    EXPECT_EQ(combo->textInterface()->characterCount(), drives()->currentText().size());
    ASSERT_EQ(combo->childCount(), 1);
    EXPECT_EQ(combo->child(0)->object(), drives()->view());
    EXPECT_EQ(combo->indexOfChild(combo->child(0)), 0);
}

TEST_F(Accessibility, WindowIsAFrameNamedByItsTitleAndEveryControlHasTheLayoutsName)
{
    start();
    auto& window = static_cast<platform::qt::QtWindow&>(application().window());
    auto* frame = QAccessible::queryAccessibleInterface(window.widget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Zembrel"));

    const auto& controls = ui::form1Layout().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* control = QAccessible::queryAccessibleInterface(window.controlWidget(i));
        ASSERT_NE(control, nullptr);
        const auto name = platform::accessibleName(controls[i]);
        EXPECT_EQ(control->text(QAccessible::Name).toStdU16String(), name) << "control " << i;
        EXPECT_FALSE(control->text(QAccessible::Description).isEmpty()) << "control " << i;
    }
    // Accessible names are not captions: nothing new shows in the window.
    EXPECT_EQ(copyButton()->text(), QStringLiteral("コピー"));
}

// Every character of text drawn by a real glyph of some font, none by the empty box.
void expectDrawnWithGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const auto& run : layout.glyphRuns()) {
        for (const auto glyph : run.glyphIndexes()) {
            EXPECT_NE(glyph, 0U) << "no font draws a character of the text, in " << run.rawFont().familyName().toStdString();
            ++glyphs;
        }
    }
    EXPECT_GE(glyphs, 3);
}

TEST_F(Accessibility, EmojiAndEmoticonMarksDrawAsGlyphsInTheEntryListAndTheBox)
{
    start();
    const auto text = QStringLiteral("🐢👍🎉( ͡° ͜ʖ ͡°)(｡･ω･｡)");
    expectDrawnWithGlyphs(text, entries()->font());
    expectDrawnWithGlyphs(text, entryBox()->font());
}

} // namespace
} // namespace zembrel::testing
