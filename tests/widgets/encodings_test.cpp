// List files in UTF-16, a UTF-8 mark before legacy text, and a NUL in a line: each is shown,
// boxed and copied whole, the same way.
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include "text/entry_store.h"

namespace zembrel::testing {
namespace {

using Encodings = WindowTest;

// text as UTF-16 bytes in either byte order, units exactly as they are (a lone surrogate too).
QByteArray utf16(const QString& text, bool little)
{
    QByteArray bytes;
    for (const QChar unit : text) {
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        const char high = static_cast<char>(unit.unicode() >> 8);
        bytes += little ? QByteArray{1, low} + high : QByteArray{1, high} + low;
    }
    return bytes;
}

TEST_F(Encodings, Utf16WithAByteOrderMarkInEitherOrder)
{
    const QChar lone(char16_t{0xD800});
    // CR LF, LF and CR line ends, an emoji from beyond the basic plane (a surrogate pair), a lone
    // surrogate, and an unended last line.
    const QString text = QStringLiteral("(^_^)/\r\n顔文字 😀\nx") + lone + QStringLiteral("y\r\r\nlast");
    const QStringList lines = {QStringLiteral("(^_^)/"), QStringLiteral("顔文字 😀"), QStringLiteral("x\uFFFDy"),
                               QString(), QStringLiteral("last")};
    writeFile(QStringLiteral("le.txt"), QByteArray("\xFF\xFE") + utf16(text, true));
    writeFile(QStringLiteral("be.txt"), QByteArray("\xFE\xFF") + utf16(text, false));
    start();
    for (const auto* name : {"le.txt", "be.txt"}) {
        SCOPED_TRACE(name);
        clickFile(QString::fromLatin1(name));
        EXPECT_EQ(entryTexts(), lines);
        for (const int row : {0, 1}) {
            clickEntry(row);
            EXPECT_EQ(entryBox()->toPlainText(), lines[row]);
            click(copyButton());
            EXPECT_EQ(QGuiApplication::clipboard()->text(), lines[row]);
        }
    }
}

TEST_F(Encodings, Utf16WithoutAMarkIsKnownByItsFirstLines)
{
    const QString text = QStringLiteral("(^_^)/\r\nソ～\r\n");
    writeFile(QStringLiteral("le.txt"), utf16(text, true));
    writeFile(QStringLiteral("be.txt"), utf16(text, false));
    start();
    for (const auto* name : {"le.txt", "be.txt"}) {
        clickFile(QString::fromLatin1(name));
        EXPECT_EQ(entryTexts(), (QStringList{QStringLiteral("(^_^)/"), QStringLiteral("ソ～")})) << name;
    }
}

TEST_F(Encodings, Utf8MarkBeforeCp932TextIsReadInTheCodePage)
{
    writeFile(QStringLiteral("marked.txt"), "\xEF\xBB\xBF(^_^)\x83\x5c\x81\x60\x87\x40\xb1\r\n\x83\x41\r\n");
    start();
    clickFile(QStringLiteral("marked.txt"));
    EXPECT_EQ(entryTexts(), (QStringList{QStringLiteral("(^_^)ソ～①ｱ"), QStringLiteral("ア")}));
}

TEST_F(Encodings, NulInALineShowsBoxesAndCopiesAsOneStandIn)
{
    const QString shown = QStringLiteral("before") + QChar(text::kNulStandIn) + QStringLiteral("after");
    writeFile(QStringLiteral("utf8.txt"), QByteArray("before\0after\r\nnext\r\n", 20));
    writeFile(QStringLiteral("cp932.txt"), QByteArray("\x83\x41\r\nbefore\0after\r\n", 18));
    writeFile(QStringLiteral("utf16.txt"), QByteArray("\xFF\xFE") + utf16(QStringLiteral("ア\r\n"), true) +
                                               utf16(QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after"), true));
    start();
    for (const auto& [name, row] : {std::pair{"utf8.txt", 0}, {"cp932.txt", 1}, {"utf16.txt", 1}}) {
        SCOPED_TRACE(name);
        clickFile(QString::fromLatin1(name));
        EXPECT_EQ(entryTexts().value(row), shown);
        clickEntry(row);
        EXPECT_EQ(entryBox()->toPlainText(), shown);
        click(copyButton());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    }
}

} // namespace
} // namespace zembrel::testing
