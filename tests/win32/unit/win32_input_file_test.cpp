#include "platform/win32/win32_input_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "platform/read_limit.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {
namespace {

class Win32InputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
        path_ = toU16(std::wstring(folder)) + u"zembrel-input-file-test.txt";
    }
    void TearDown() override { DeleteFileW(toWide(path_).c_str()); }

    // Writes bytes at the end of the file, making it first when create.
    void append(const std::string& bytes, bool create = false) const
    {
        const HANDLE file = CreateFileW(toWide(path_).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                        create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    static std::string readAll(InputFile& file)
    {
        std::string bytes;
        char buffer[3];
        while (const std::size_t count = file.read(buffer, sizeof buffer))
            bytes.append(buffer, count);
        return bytes;
    }

    std::u16string path_;
};

TEST_F(Win32InputFileTest, ReadsAGrowingFileAsItWasWhenOpened)
{
    append("abc\r\n", true);
    const auto file = openWin32InputFile(path_);
    append("def\r\n");
    EXPECT_EQ(readAll(*file), "abc\r\n");
}

TEST_F(Win32InputFileTest, ReadsAtOffsetsOnSeveralThreadsAtOnce)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += std::to_string(i) + "\r\n";
    append(bytes, true);
    const auto file = openWin32InputFile(path_);
    std::string read(bytes.size(), '?');
    const std::size_t piece = 70001;
    std::vector<std::size_t> counts(5);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            threads.emplace_back([&, i] {
                counts[i] = file->readAt(read.data() + i * piece, std::min(piece, bytes.size() - i * piece), i * piece);
            });
        }
    }
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(counts.back(), bytes.size() - 4 * piece);
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size() - 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), bytes.substr(bytes.size() - 3));
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size()), 0u);
}

TEST_F(Win32InputFileTest, ReadsAtOffsetsAGrowingFileAsItWasWhenOpened)
{
    append("abc\r\n", true);
    const auto file = openWin32InputFile(path_);
    append("def\r\n");
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 1), 4u);
    EXPECT_EQ(std::string(buffer, 4), "bc\r\n");
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 5), 0u);
}

TEST_F(Win32InputFileTest, ReadsAtOffsetsAShrunkFileToItsEnd)
{
    append("abcdef\r\n", true);
    const auto file = openWin32InputFile(path_);
    // The reader shares the file with writers, so another program may cut it short meanwhile.
    const HANDLE handle = CreateFileW(toWide(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    size.QuadPart = 3;
    ASSERT_TRUE(SetFilePointerEx(handle, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(handle));
    CloseHandle(handle);
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 1), 2u);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 5), 0u);
}

TEST_F(Win32InputFileTest, RefusesAFileLargerThanTheProgramReadsBeforeReading)
{
    append("", true);
    const HANDLE handle = CreateFileW(toWide(path_).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(kMaxListFileBytes + 1);
    ASSERT_TRUE(SetFilePointerEx(handle, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(handle));
    CloseHandle(handle);
    try {
        openWin32InputFile(path_);
        FAIL() << "opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), ERROR_FILE_TOO_LARGE);
        EXPECT_EQ(failure.subject(), path_);
        EXPECT_NE(failure.description().find(u"大きすぎる"), std::u16string::npos);
    }
}

} // namespace
} // namespace zembrel::platform::win32
