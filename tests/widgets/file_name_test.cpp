// A name in the file list or the folder list opens the very file or folder the system listed,
// whatever its bytes: Shift_JIS under a Shift_JIS locale, invalid UTF-8 under a UTF-8 one. Run
// under both (ctest: widgets.file_names.*) and under whatever locale the tests have.
#include "window_fixture.h"

#include <QFile>
#include <QListWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/qt/file_name_codec.h"
#include "platform/posix/legacy_charset.h"
#include "text/file_name.h"

namespace zembrel::testing {
namespace {

class FileNames : public WindowTest {
protected:
    std::string native(const std::string& name) const { return QFile::encodeName(folder()).toStdString() + "/" + name; }

    void writeRaw(const std::string& name, const std::string& bytes) const
    {
        const int fd = ::open(native(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // The name as the lists show it under the locale the test runs in.
    static QString shown(const std::string& name)
    {
        return platform::qt::displayName(platform::qt::FileNameCodec::current().decodeToQString(name));
    }
};

TEST_F(FileNames, EveryListedNameOpensWhatTheSystemListed)
{
    const bool shiftJis = platform::posix::currentNameCharset() == "CP932";
    const struct {
        std::string name;
        std::string bytes;
        const char16_t* shownUnderShiftJis;
        const char16_t* shownUnderUtf8;
    } files[] = {
        {"d_\x83\x5C.txt", "sjis\r\n", u"d_ソ.txt", u"d_\uFFFD\\.txt"},
        {"u_\xE9\xA1\x94.txt", "utf8\r\n", u"u_鬘\uFFFD.txt", u"u_顔.txt"},
        {"x_\xFF\xFE.txt", "invalid\r\n", u"x_\uFFFD\uFFFD.txt", u"x_\uFFFD\uFFFD.txt"},
    };
    for (const auto& f : files)
        writeRaw(f.name, f.bytes);
    // A folder of such a name, with a list file of its own.
    const std::string folderName = "f_\x83\x5C\xFF";
    ASSERT_EQ(::mkdir(native(folderName).c_str(), 0755), 0);
    writeRaw(folderName + "/in.txt", "inside\r\n");
    start();

    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const auto expected = QString::fromUtf16(shiftJis ? f.shownUnderShiftJis : f.shownUnderUtf8);
        EXPECT_EQ(shown(f.name), expected);
        EXPECT_TRUE(fileNames().contains(expected)) << fileNames().join(u'|').toStdString();
        clickFile(expected);
        EXPECT_EQ(entryTexts(), QStringList{QString::fromStdString(f.bytes).trimmed()});
    }

    doubleClickFolder(shown(folderName));
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("in.txt")});
    clickFile(QStringLiteral("in.txt"));
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("inside")});
    EXPECT_TRUE(platform::qt::displayName(folderPath()).endsWith(shown(folderName)));
}

} // namespace
} // namespace zembrel::testing
