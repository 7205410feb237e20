/*
 * Checks the path helpers on literal drive, share and relative paths, comparing whole strings so
 * that a missing or doubled separator shows. The last test instead takes the process's current
 * folder from the system, so its expected values are built at run time.
 */
#include "platform/win32/win32_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {
namespace {

TEST(WinPath, RootOf)
{
    const struct {
        std::u16string_view path;
        std::u16string_view root;
    } cases[] = {
        {u"C:\\", u"C:\\"},
        {u"c:\\a\\b", u"c:\\"},
        {u"D:", u"D:\\"},
        {u"\\\\server\\share", u"\\\\server\\share\\"},
        {u"\\\\server\\share\\a", u"\\\\server\\share\\"},
        {u"relative\\a", u""},
    };
    // The failure message narrows unit by unit, which stays readable because the paths in this
    // table are ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(rootOf(c.path), c.root) << std::string(c.path.begin(), c.path.end());
}

TEST(WinPath, FoldersDownTo)
{
    using Chain = std::vector<std::u16string>;
    EXPECT_EQ(foldersDownTo(u"C:\\"), Chain{u"C:\\"});
    // In code page 932 the second byte of ソ is 0x5C, the backslash, so splitting on narrow bytes
    // would cut this name in two.
    EXPECT_EQ(foldersDownTo(u"C:\\a\\ソ"), (Chain{u"C:\\", u"C:\\a", u"C:\\a\\ソ"}));
    EXPECT_EQ(foldersDownTo(u"C:\\a\\"), (Chain{u"C:\\", u"C:\\a"}));
    EXPECT_EQ(foldersDownTo(u"\\\\srv\\share\\x"), (Chain{u"\\\\srv\\share\\", u"\\\\srv\\share\\x"}));
}

TEST(WinPath, LastName)
{
    EXPECT_EQ(lastName(u"C:\\"), u"C:\\");
    EXPECT_EQ(lastName(u"C:\\a\\list"), u"list");
    EXPECT_EQ(lastName(u"C:\\a\\list\\"), u"list");
}

TEST(WinPath, ExtendedLengthPath)
{
    EXPECT_EQ(extendedLengthPath(u"C:\\a\\con.txt"), u"\\\\?\\C:\\a\\con.txt");
    EXPECT_EQ(extendedLengthPath(u"\\\\srv\\share\\a"), u"\\\\?\\UNC\\srv\\share\\a");
    EXPECT_EQ(extendedLengthPath(u"\\\\?\\C:\\a"), u"\\\\?\\C:\\a");
}

TEST(WinPath, DriveLetterOf)
{
    EXPECT_EQ(driveLetterOf(u"c:\\x"), u'C');
    EXPECT_EQ(driveLetterOf(u"Z:"), u'Z');
    EXPECT_EQ(driveLetterOf(u"\\\\srv\\share"), 0);
}

TEST(WinPath, BareDriveMeansItsCurrentFolder)
{
    // The first call returns the size with the terminator, the second the length without it, so
    // the resize drops the trailing null.
    std::wstring current(GetCurrentDirectoryW(0, nullptr), L'\0');
    current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
    const auto here = toU16(current);
    ASSERT_NE(driveLetterOf(here), 0);
    // With or without a trailing separator, depending on the system.
    auto drive = fullPathName(here.substr(0, 2));
    // At a drive root the backslash belongs to the folder itself, so it goes only when the result
    // is longer than here.
    if (drive.size() > here.size() && drive.back() == u'\\')
        drive.pop_back();
    EXPECT_EQ(drive, here);
    EXPECT_EQ(fullPathName(here + u"\\sub\\..\\/"), here + u"\\");
}

} // namespace
} // namespace zembrel::platform::win32
