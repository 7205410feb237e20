#include "platform/qt/posix_input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(PosixInputFileTest, ReadsRegularFileAndRewinds)
{
    const std::string bytes("line\r\n\0\x83\x5C", 9);
    write("list.txt", bytes);
    const auto file = openPosixInputFile(path("list.txt"), u"list.txt");
    EXPECT_EQ(file->size(), bytes.size());
    EXPECT_EQ(readAll(*file), bytes);
    EXPECT_EQ(file->read(nullptr, 0), 0u);
    file->rewind();
    EXPECT_EQ(readAll(*file), bytes);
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

} // namespace
} // namespace zembrel::platform::qt
