/*
 * Compares the folder reader's matching and sorting with the system's own PathMatchSpecW and
 * StrCmpLogicalW, then reads a real folder. The first two tests work on lists of names in memory
 * and use the system's answer as the expected one. The fixture creates a scratch folder under the
 * temp path for the last test and empties and removes it afterwards.
 */
#include "platform/win32/win32_folder_reader.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {
namespace {

// For messages.
std::string toUtf8(const std::u16string& text)
{
    const std::wstring wide = toWide(text);
    // One UTF-16 unit needs at most three bytes of UTF-8, and a surrogate pair needs four for its
    // two units. An empty text converts to nothing, the call returns 0, and the result is cut to
    // empty.
    std::string out(wide.size() * 3 + 1, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(),
                                           static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return out;
}

// The casts work because wchar_t is 16 bits wide on Windows, the same as char16_t.
bool systemMatches(const std::u16string& name, const std::u16string& pattern)
{
    return PathMatchSpecW(reinterpret_cast<const wchar_t*>(name.c_str()),
                          reinterpret_cast<const wchar_t*>(pattern.c_str()));
}

std::vector<std::u16string> sortedBySystem(std::vector<std::u16string> names)
{
    // Names the system compares as equal, such as "memo1.txt" and "MEMO1.txt", must keep their
    // listed order, which a plain sort would not promise.
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()),
                              reinterpret_cast<const wchar_t*>(b.c_str())) < 0;
    });
    return names;
}

// Each name alone against each pattern: matched as the system matches it, by the name's end
// where that is ASCII and by the system's call otherwise.
TEST(Win32MatchingFilesTest, MatchesEachNameAsTheSystemDoes)
{
    const std::vector<std::u16string> names{
        u"a.txt",      u"B.TXT",      u"note.Txt",   u".txt",         u"txt",        u"a.txt2",
        u"old.txt2",   u"x.txt.bak",  u"a.tx",       u"atxt",         u"a..txt",     u"日本.txt",
        u"メモ.TXT",   u"a.ｔｘｔ",   u"a.tİt",      u"a.\u0131xt",   u"résumé.txt", u"a.txt ",
        u"a .txt",     u"a.md",       u"README",     u"a.TxT.TXT",    u"x"};
    const std::vector<std::u16string> patterns{u"*.txt", u"*.TXT", u"*.md", u"*.t?t", u"*.*", u"a*"};
    for (const auto& pattern : patterns) {
        for (const auto& name : names) {
            // A list of one leaves sorting out of it, so the size of the result, 1 or 0, is the
            // match itself.
            const auto got = matchingFiles({name}, pattern);
            const bool expected = systemMatches(name, pattern);
            EXPECT_EQ(got.size(), expected ? 1u : 0u)
                << toUtf8(name) << " against " << toUtf8(pattern) << ": the system says " << expected;
        }
    }
}

// Enough names to be sorted in stretches side by side, with names alike but for case (which
// keep the order listed) and numbers of every length.
TEST(Win32MatchingFilesTest, SortsALargeFolderAsOneMergeSortWould)
{
    std::vector<std::u16string> names;
    // A fixed seed gives the same names on every run, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so they are dropped before
        // the remainders are taken.
        return seed >> 8;
    };
    const std::vector<std::u16string> stems{u"list-", u"List-", u"memo", u"MEMO", u"顔文字", u"a", u"z_", u"0"};
    for (int i = 0; i < 30'000; ++i) {
        std::u16string name = stems[next() % stems.size()];
        for (const char c : std::to_string(next() % 5000))
            name += static_cast<char16_t>(c);
        // About one name in seven ends in ".TXT", and one in nine of the others in ".txt.bak",
        // which the pattern must reject.
        name += next() % 7 == 0 ? u".TXT" : next() % 9 == 0 ? u".txt.bak" : u".txt";
        names.push_back(name);
    }
    std::vector<std::u16string> matching;
    for (const auto& name : names) {
        if (systemMatches(name, u"*.txt"))
            matching.push_back(name);
    }
    EXPECT_EQ(matchingFiles(names, u"*.txt"), sortedBySystem(matching));
}

class Win32ReadFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t base[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, base), 0u);
        folder_ = toU16(std::wstring(base)) + u"zembrel-folder-reader-test";
        // A run that was broken off may have left the folder behind, and CreateDirectoryW would
        // then fail.
        RemoveAll();
        ASSERT_TRUE(CreateDirectoryW(toWide(folder_).c_str(), nullptr));
    }
    void TearDown() override { RemoveAll(); }

    std::u16string at(const std::u16string& name) const { return folder_ + u"\\" + name; }

    void makeFile(const std::u16string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const
    {
        const HANDLE file = CreateFileW(toWide(at(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        attributes, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << toUtf8(name);
        CloseHandle(file);
    }

    // Clears one level only, so any subfolder a test makes must be empty by now. When the folder
    // does not exist, the search finds nothing and the last call simply fails.
    void RemoveAll() const
    {
        WIN32_FIND_DATAW entry{};
        const HANDLE find = FindFirstFileW(toWide(at(u"*")).c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name(entry.cFileName);
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring path = toWide(at(toU16(name)));
                // Windows refuses to delete a read-only file, so attributes are reset first. The
                // entry still holds the old ones, so the directory check below is unaffected.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                    RemoveDirectoryW(path.c_str());
                else
                    DeleteFileW(path.c_str());
            } while (FindNextFileW(find, &entry));
            // The search keeps the folder open, so it is closed before the folder itself is
            // removed.
            FindClose(find);
        }
        RemoveDirectoryW(toWide(folder_).c_str());
    }

    std::u16string folder_;
};

// Names whose short 8.3 form ends in ".TXT" although the name does not ("old.txt2" is
// "OLD~1.TXT" where the system makes short names) are not list files.
TEST_F(Win32ReadFolderTest, ListsFilesByTheirLongNamesOnly)
{
    for (const auto* name : {u"a.txt", u"old.txt2", u"notes.txtold", u"long file name.txt", u"report.text",
                             u"Z.TXT", u"日本語のリスト.txt", u"b.txt.bak"})
        makeFile(name);
    // Matches the pattern by name but is missing from the expected lists, so hidden files must be
    // left out.
    makeFile(u"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(CreateDirectoryW(toWide(at(u"folder.txt")).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(toWide(at(u"sub")).c_str(), nullptr));

    const auto listing = readFolder(folder_, u"*.txt", u"cannot read");
    // "folder.txt" fits the pattern too, yet has to appear among the subfolders and not among the
    // files.
    EXPECT_EQ(listing.subfolders, (std::vector<std::u16string>{u"folder.txt", u"sub"}));
    const std::vector<std::u16string> lists{u"a.txt", u"long file name.txt", u"Z.TXT", u"日本語のリスト.txt"};
    EXPECT_EQ(listing.pattern, u"*.txt");
    EXPECT_EQ(listing.matching, lists);
    // Matching the listed files again must give the same result as the one readFolder delivered.
    EXPECT_EQ(matchingFiles(listing.files, u"*.txt"), lists);
}

} // namespace
} // namespace zembrel::platform::win32
