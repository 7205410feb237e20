// Qt's own texts in the locale's language: the entry box's context menu, as a person opens it
// with the right mouse button. JapaneseLocale runs under a Japanese locale made for the test.
#include "window_fixture.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>

#include <memory>

namespace zembrel::testing {
namespace {

QStringList menuTexts(QPlainTextEdit* box)
{
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList texts;
    for (const auto* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

using JapaneseLocale = WindowTest;
using EnglishLocale = WindowTest;

TEST_F(JapaneseLocale, TheEntryBoxsContextMenuIsInJapanese)
{
    ASSERT_EQ(QLocale().language(), QLocale::Japanese) << "run this test under a Japanese locale";
    start();
    const auto texts = menuTexts(entryBox());
    for (const auto* word : {"元に戻す", "やり直す", "切り取り", "コピー", "貼り付け", "すべてを選択"})
        EXPECT_EQ(texts.filter(QString::fromUtf8(word)).size(), 1) << word << " in " << texts.join(u' ').toStdString();
}

TEST_F(EnglishLocale, TheEntryBoxsContextMenuKeepsQtsEnglish)
{
    if (QLocale().language() == QLocale::Japanese)
        GTEST_SKIP() << "the locale is Japanese";
    start();
    const auto texts = menuTexts(entryBox());
    EXPECT_EQ(texts.filter(QStringLiteral("&Undo")).size(), 1) << texts.join(u' ').toStdString();
}

} // namespace
} // namespace zembrel::testing
