// The sample lists that come with the program, opened in the real window as a new user would.
#include "window_fixture.h"

#include <QFile>
#include <QListWidget>

namespace zembrel::testing {
namespace {

QByteArray sampleBytes(const QString& name)
{
    QFile file(QStringLiteral(ZEMBREL_SAMPLES_SOURCE "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class Samples : public WindowTest {
protected:
    // The samples as they are installed: two lists at the top, one in a subfolder.
    void copySamples()
    {
        writeFile(QStringLiteral("kaomoji.txt"), sampleBytes(QStringLiteral("kaomoji.txt")));
        writeFile(QStringLiteral("kigou.txt"), sampleBytes(QStringLiteral("kigou.txt")));
        makeFolder(QStringLiteral("teikei"));
        writeFile(QStringLiteral("teikei/aisatsu.txt"), sampleBytes(QStringLiteral("teikei/aisatsu.txt")));
    }

    // Every line of the file became an entry, and none needed a replacement character.
    void expectCleanEntries(const QString& name, const QByteArray& bytes)
    {
        const auto entries = entryTexts();
        EXPECT_EQ(entries.size(), bytes.count('\n')) << name.toStdString();
        for (const auto& entry : entries) {
            EXPECT_FALSE(entry.isEmpty()) << name.toStdString();
            EXPECT_FALSE(entry.contains(QChar::ReplacementCharacter)) << entry.toStdString();
        }
    }
};

TEST_F(Samples, EmoticonsAreCp932WithCrLf)
{
    const auto bytes = sampleBytes(QStringLiteral("kaomoji.txt"));
    // A file made on Japanese Windows: not UTF-8, every line ended by CR LF.
    EXPECT_FALSE(QString::fromUtf8(bytes).toUtf8() == bytes) << "kaomoji.txt is valid UTF-8";
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST_F(Samples, EveryListLoadsCleanly)
{
    copySamples();
    start();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("kaomoji.txt"), QStringLiteral("kigou.txt")}));

    clickFile(QStringLiteral("kaomoji.txt"));
    expectCleanEntries(QStringLiteral("kaomoji.txt"), sampleBytes(QStringLiteral("kaomoji.txt")));
    EXPECT_TRUE(entryTexts().contains(QStringLiteral("(´・ω・`)")));

    clickFile(QStringLiteral("kigou.txt"));
    expectCleanEntries(QStringLiteral("kigou.txt"), sampleBytes(QStringLiteral("kigou.txt")));
    EXPECT_TRUE(entryTexts().contains(QStringLiteral("★☆★")));

    doubleClickFolder(QStringLiteral("teikei"));
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("aisatsu.txt")});
    clickFile(QStringLiteral("aisatsu.txt"));
    expectCleanEntries(QStringLiteral("aisatsu.txt"), sampleBytes(QStringLiteral("teikei/aisatsu.txt")));
    EXPECT_EQ(entryTexts().value(0), QStringLiteral("おはようございます。"));
}

} // namespace
} // namespace zembrel::testing
