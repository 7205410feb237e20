#include "platform/qt/posix_input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/read_limit.h"

namespace zembrel::platform::qt {
namespace {

class PosixInputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zembrel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    void write(const char* name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    std::string readAll(InputFile& file) const
    {
        std::string bytes;
        char buffer[4];
        while (const std::size_t count = file.read(buffer, sizeof buffer))
            bytes.append(buffer, count);
        return bytes;
    }

    // Expects opening path to fail with number, naming the file.
    void expectRefused(const std::string& nativePath, int number) const
    {
        try {
            openPosixInputFile(nativePath, u"表示名");
            FAIL() << nativePath << " opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), number) << nativePath;
            EXPECT_EQ(failure.subject(), u"表示名");
            EXPECT_NE(failure.description().find(u"開けませんでした。\n"), std::u16string::npos);
            EXPECT_GT(failure.description().size(), failure.description().find(u'\n') + 1)
                << "system text missing";
        }
    }

    std::filesystem::path dir_;
};

TEST_F(PosixInputFileTest, ReadsRegularFile)
{
    const std::string bytes("line\r\n\0\x83\x5C", 9);
    write("list.txt", bytes);
    const auto file = openPosixInputFile(path("list.txt"), u"list.txt");
    EXPECT_EQ(file->size(), bytes.size());
    EXPECT_EQ(readAll(*file), bytes);
    EXPECT_EQ(file->read(nullptr, 0), 0u);
}

TEST_F(PosixInputFileTest, ReadsEmptyFile)
{
    write("empty.txt", "");
    const auto file = openPosixInputFile(path("empty.txt"), u"empty.txt");
    EXPECT_EQ(file->size(), 0u);
    EXPECT_EQ(readAll(*file), "");
}

TEST_F(PosixInputFileTest, RefusesMissingFile)
{
    expectRefused(path("missing.txt"), ENOENT);
}

TEST_F(PosixInputFileTest, RefusesFolder)
{
    expectRefused(dir_.string(), EISDIR);
}

TEST_F(PosixInputFileTest, RefusesFifoWithoutBlocking)
{
    // No writer ever opens it: any wait for one would hang the test.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    expectRefused(path("fifo"), EINVAL);
}

TEST_F(PosixInputFileTest, RefusesDevice)
{
    expectRefused("/dev/null", EINVAL);
}

TEST_F(PosixInputFileTest, FollowsLinkToRegularFile)
{
    write("target.txt", "x");
    std::filesystem::create_symlink(path("target.txt"), path("link.txt"));
    const auto file = openPosixInputFile(path("link.txt"), u"link.txt");
    EXPECT_EQ(readAll(*file), "x");
}

TEST_F(PosixInputFileTest, ReadsAGrowingFileAsItWasWhenOpened)
{
    write("growing.txt", "abc\n");
    const auto file = openPosixInputFile(path("growing.txt"), u"growing.txt");
    std::ofstream(path("growing.txt"), std::ios::binary | std::ios::app) << "def\n";
    EXPECT_EQ(readAll(*file), "abc\n");
}

TEST_F(PosixInputFileTest, ReadsAFileWithoutASizeThatHoldsData)
{
    // The system says 0 for the files under /proc although they hold text.
    struct stat status {};
    ASSERT_EQ(::stat("/proc/self/status", &status), 0);
    ASSERT_EQ(status.st_size, 0);
    const auto file = openPosixInputFile("/proc/self/status", u"status");
    EXPECT_NE(readAll(*file).find("Name:"), std::string::npos);
}

TEST_F(PosixInputFileTest, ReadsAtOffsetsOnSeveralThreadsAtOnce)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += std::to_string(i) + "\r\n";
    write("list.txt", bytes);
    const auto file = openPosixInputFile(path("list.txt"), u"list.txt");
    std::string read(bytes.size(), '?');
    const std::size_t piece = 70001;
    std::vector<std::size_t> counts(5);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < counts.size(); ++i)
            threads.emplace_back([&, i] { counts[i] = file->readAt(read.data() + i * piece, std::min(piece, bytes.size() - i * piece), i * piece); });
    }
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(counts.back(), bytes.size() - 4 * piece);
    // The end, and past it.
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size() - 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), bytes.substr(bytes.size() - 3));
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size()), 0u);
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, std::uint64_t{1} << 40), 0u);
    // Reads at offsets leave the sequential reads where they were.
    EXPECT_EQ(readAll(*file), bytes);
}

TEST_F(PosixInputFileTest, ReadsAtOffsetsAGrowingFileAsItWasWhenOpened)
{
    write("growing.txt", "abc\n");
    const auto file = openPosixInputFile(path("growing.txt"), u"growing.txt");
    std::ofstream(path("growing.txt"), std::ios::binary | std::ios::app) << "def\n";
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 1), 3u);
    EXPECT_EQ(std::string(buffer, 3), "bc\n");
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 4), 0u);
}

TEST_F(PosixInputFileTest, ReadsAtOffsetsAShrunkFileToItsEnd)
{
    write("shrinking.txt", "abcdef\n");
    const auto file = openPosixInputFile(path("shrinking.txt"), u"shrinking.txt");
    ASSERT_EQ(::truncate(path("shrinking.txt").c_str(), 3), 0);
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 1), 2u);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 5), 0u);
}

// Expects failure to say the file is too large for the program, naming it.
void expectTooLarge(const Failure& failure, const std::u16string& subject)
{
    EXPECT_EQ(failure.number(), EFBIG);
    EXPECT_EQ(failure.subject(), subject);
    EXPECT_NE(failure.description().find(u"大きすぎる"), std::u16string::npos);
}

TEST_F(PosixInputFileTest, StopsAnEndlessFileWithoutASizeAtTheLimit)
{
    // Eight bytes for every page of the address space: far more than the program reads.
    const auto file = openPosixInputFile("/proc/self/pagemap", u"pagemap");
    std::vector<char> buffer(1 << 20);
    std::uint64_t total = 0;
    try {
        while (const std::size_t count = file->read(buffer.data(), buffer.size()))
            total += count;
        FAIL() << "read to the end: " << total << " bytes";
    } catch (const Failure& failure) {
        expectTooLarge(failure, u"pagemap");
        EXPECT_LE(total, kMaxUnsizedFileBytes);
    }
}

TEST_F(PosixInputFileTest, StopsReadsAtOffsetsOfAnEndlessFileWithoutASizeAtTheLimit)
{
    const auto file = openPosixInputFile("/proc/self/pagemap", u"pagemap");
    std::vector<char> buffer(1 << 20);
    EXPECT_EQ(file->readAt(buffer.data(), 16, 0), 16u);
    try {
        file->readAt(buffer.data(), buffer.size(), kMaxUnsizedFileBytes - 8);
        FAIL() << "read past the limit";
    } catch (const Failure& failure) {
        expectTooLarge(failure, u"pagemap");
    }
}

TEST_F(PosixInputFileTest, RefusesAFileLargerThanTheProgramReadsBeforeReading)
{
    // Sparse: the sizes cost no disk.
    for (const std::uint64_t size : {kMaxListFileBytes + 1, std::uint64_t{4} << 30}) {
        write("huge.txt", "");
        ASSERT_EQ(::truncate(path("huge.txt").c_str(), static_cast<off_t>(size)), 0);
        try {
            openPosixInputFile(path("huge.txt"), u"huge.txt");
            FAIL() << "a file of " << size << " bytes opened";
        } catch (const Failure& failure) {
            expectTooLarge(failure, u"huge.txt");
        }
    }
    ASSERT_EQ(::truncate(path("huge.txt").c_str(), static_cast<off_t>(kMaxListFileBytes)), 0);
    EXPECT_NE(openPosixInputFile(path("huge.txt"), u"huge.txt"), nullptr);
}

} // namespace
} // namespace zembrel::platform::qt
