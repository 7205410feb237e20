/*
 * Exercises openPosixInputFile against real files, made in a temporary folder that each test
 * creates and removes, and against files of /proc and /dev. It covers which kinds of path are
 * refused and with which errno, sequential reads and reads at offsets, and the limit on files that
 * report no size. The class at the end gives the shared InputFile contract tests the same kind of
 * scratch file, so that suite runs on this backend too.
 */
#include "platform/posix/posix_input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "input_file_contract.h"
#include "platform/read_limit.h"

namespace zembrel::platform::posix {

namespace {

class PosixInputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the X's in place, so it needs a modifiable string.
        // dir_ is set only once that has worked.
        std::string pattern = (std::filesystem::temp_directory_path() / "zembrel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    void write(const char* name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a test opens the file.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    std::string readAll(InputFile& file) const
    {
        std::string bytes;
        // The tiny buffer makes even short files take several reads: 9 bytes arrive as 4, 4 and 1,
        // and then 0 ends the loop.
        char buffer[4];
        while (const std::size_t count = file.read(buffer, sizeof buffer))
            bytes.append(buffer, count);
        return bytes;
    }

    // Expects opening path to fail with number, naming the file.
    void expectRefused(const std::string& nativePath, int number) const
    {
        try {
            // The failure must carry the display name given here, not the native path.
            openPosixInputFile(nativePath, u"表示名");
            FAIL() << nativePath << " opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), number) << nativePath;
            EXPECT_EQ(failure.subject(), u"表示名");
            EXPECT_NE(failure.description().find(u"開けませんでした。\n"), std::u16string::npos);
            // The system's text follows the sentence's newline, so the description has to go on
            // beyond it.
            EXPECT_GT(failure.description().size(), failure.description().find(u'\n') + 1)
                << "system text missing";
        }
    }

    std::filesystem::path dir_;
};

TEST_F(PosixInputFileTest, ReadsRegularFile)
{
    // The length is given because the bytes include a NUL. The CR LF and the bytes above ASCII
    // must come back untouched.
    const std::string bytes("line\r\n\0\x83\x5C", 9);
    write("list.txt", bytes);
    const auto file = openPosixInputFile(path("list.txt"), u"list.txt");
    EXPECT_EQ(file->size(), bytes.size());
    EXPECT_EQ(readAll(*file), bytes);
    // At the end of the file, a request for no bytes gives 0 even with a null buffer.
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
    // Plain open() accepts a folder for reading, so this refusal has to come before the first
    // read.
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
    // A device can be opened like a file, but it is not a regular one, so it gets the same number
    // as the FIFO.
    expectRefused("/dev/null", EINVAL);
}

TEST_F(PosixInputFileTest, FollowsLinkToRegularFile)
{
    write("target.txt", "x");
    std::filesystem::create_symlink(path("target.txt"), path("link.txt"));
    const auto file = openPosixInputFile(path("link.txt"), u"link.txt");
    EXPECT_EQ(readAll(*file), "x");
}

TEST_F(PosixInputFileTest, ReadsAFileWithoutASizeThatHoldsData)
{
    // The system says 0 for the files under /proc although they hold text.
    struct stat status {};
    ASSERT_EQ(::stat("/proc/self/status", &status), 0);
    ASSERT_EQ(status.st_size, 0);
    const auto file = openPosixInputFile("/proc/self/status", u"status");
    // A reader that trusted the size of 0 would stop before this text.
    EXPECT_NE(readAll(*file).find("Name:"), std::string::npos);
}

TEST_F(PosixInputFileTest, ReadsAtOffsetsLeaveTheSequentialReadsWhereTheyWere)
{
    std::string bytes;
    // Each line holds a different number, so bytes taken from a wrong position would show up in
    // the comparison.
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += std::to_string(i) + "\r\n";
    write("list.txt", bytes);
    const auto file = openPosixInputFile(path("list.txt"), u"list.txt");
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 70001), sizeof buffer);
    // Only 3 bytes are left at this offset, so the count is short instead of an error.
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size() - 3), 3u);
    // The sequential read still starts at byte 0 after both reads at offsets.
    EXPECT_EQ(readAll(*file), bytes);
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
        // The read that throws adds nothing to total, so total holds only what was handed out
        // before the limit stopped it.
        EXPECT_LE(total, kMaxUnsizedFileBytes);
    }
}

TEST_F(PosixInputFileTest, StopsReadsAtOffsetsOfAnEndlessFileWithoutASizeAtTheLimit)
{
    const auto file = openPosixInputFile("/proc/self/pagemap", u"pagemap");
    std::vector<char> buffer(1 << 20);
    EXPECT_EQ(file->readAt(buffer.data(), 16, 0), 16u);
    try {
        // Starts 8 bytes below the limit and asks for 1 MiB, so the request crosses it. That must
        // throw, not return a short count.
        file->readAt(buffer.data(), buffer.size(), kMaxUnsizedFileBytes - 8);
        FAIL() << "read past the limit";
    } catch (const Failure& failure) {
        expectTooLarge(failure, u"pagemap");
    }
}

// The scratch file of the shared InputFile tests.
class PosixFiles {
public:
    // The error number expected on this system for a file that is too large.
    static constexpr long kTooLarge = EFBIG;

    PosixFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zembrel-XXXXXX").string();
        // A constructor cannot use the ASSERT macros, which return from the function, so it
        // throws.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder");
        dir_ = pattern;
        // Creates the file empty, so open() works before a test has written anything.
        write("");
    }
    ~PosixFiles() { std::filesystem::remove_all(dir_); }
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // uses it.
    PosixFiles(const PosixFiles&) = delete;
    PosixFiles& operator=(const PosixFiles&) = delete;

    // Opening without the app flag discards the old contents, so this replaces the whole file,
    // while append() keeps them.
    void write(std::string_view bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
    void append(std::string_view bytes) const
    {
        std::ofstream(path(), std::ios::binary | std::ios::app) << bytes;
    }
    void resize(std::uint64_t size) const
    {
        // Sets the length in either direction. When the file grows, the added part reads as zero
        // bytes.
        ASSERT_EQ(::truncate(path().c_str(), static_cast<off_t>(size)), 0);
    }
    std::unique_ptr<InputFile> open() const { return openPosixInputFile(path(), subject()); }
    std::u16string subject() const { return u"list.txt"; }

private:
    std::string path() const { return (dir_ / "list.txt").string(); }

    std::filesystem::path dir_;
};

} // namespace
} // namespace zembrel::platform::posix

namespace zembrel::platform::contract {
// GoogleTest needs this in the namespace where the suite was defined, hence the step out of posix.
INSTANTIATE_TYPED_TEST_SUITE_P(PosixInputFile, InputFileContract, posix::PosixFiles);
} // namespace zembrel::platform::contract
