/*
 * Checks makeUserLists, which creates the user's lists folder from the samples on first use and
 * leaves an existing folder as it is. Each test gets its own temporary tree with two samples and a
 * home folder that does not exist yet. A failure is reported as an error code, together with the
 * path it concerned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <random>

#include "app/user_lists.h"

namespace zembrel::app {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is. A file that cannot be opened gives an empty string, so a
// missing copy fails the comparison.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

class UserLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps runs at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("zembrel-user-lists-" + std::to_string(std::random_device{}()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "samples" / "teikei");
        write(root_ / "samples" / "kaomoji.txt", "(^_^)\r\n");
        write(root_ / "samples" / "teikei" / "aisatsu.txt", "こんにちは\n");
        // The user's folder comes first, then the samples. Nothing under "home" is created here,
        // so makeUserLists has to make the parents as well.
        folders_ = {root_ / "home" / "Documents" / "Zembrel", root_ / "samples"};
    }
    void TearDown() override { fs::remove_all(root_); }

    // The failure, if any, with what it concerned.
    ::testing::AssertionResult failed()
    {
        // Success here means that an error occurred. Tests therefore write ASSERT_FALSE(failed()),
        // which prints the error and its path when there is one.
        if (const auto error = makeUserLists(folders_, failedAt_))
            return ::testing::AssertionSuccess() << error.message() << " at " << failedAt_;
        return ::testing::AssertionFailure();
    }

    fs::path root_;
    ListsFolders folders_;
    fs::path failedAt_;
};

TEST_F(UserLists, FirstUseMakesTheFolderWithCopiesOfTheSamples)
{
    ASSERT_FALSE(failed());
    EXPECT_EQ(contents(folders_.user / "kaomoji.txt"), "(^_^)\r\n");
    EXPECT_EQ(contents(folders_.user / "teikei" / "aisatsu.txt"), "こんにちは\n");
    // Nothing but the folder itself beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folders_.user.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(UserLists, LaterUsesLeaveTheUsersFilesAlone)
{
    // The first call makes the folder. The changes after it are one edit, one deletion, one new
    // file and one new sample, and the second call must neither undo the first three nor copy the
    // last.
    ASSERT_FALSE(failed());
    write(folders_.user / "kaomoji.txt", "mine\n");
    fs::remove(folders_.user / "teikei" / "aisatsu.txt");
    write(folders_.user / "added.txt", "added\n");
    write(root_ / "samples" / "new-sample.txt", "new\n");
    ASSERT_FALSE(failed());
    EXPECT_EQ(contents(folders_.user / "kaomoji.txt"), "mine\n");
    EXPECT_FALSE(fs::exists(folders_.user / "teikei" / "aisatsu.txt"));
    EXPECT_EQ(contents(folders_.user / "added.txt"), "added\n");
    EXPECT_FALSE(fs::exists(folders_.user / "new-sample.txt"));
}

TEST_F(UserLists, AnEmptyFolderIsTheUsersToo)
{
    // The folder's existence decides, not its contents, so no samples are copied into it.
    fs::create_directories(folders_.user);
    ASSERT_FALSE(failed());
    EXPECT_TRUE(fs::is_empty(folders_.user));
}

TEST_F(UserLists, NoSamplesGiveAnEmptyFolder)
{
    // A missing samples folder is not an error.
    folders_.samples = root_ / "missing";
    ASSERT_FALSE(failed());
    EXPECT_TRUE(fs::is_empty(folders_.user));
}

TEST_F(UserLists, AHalfMadeFolderFromABrokenStartIsMadeAgain)
{
    // Imitates a start that broke off while copying: the partial folder holds a cut-off sample,
    // and the final folder does not exist. The next call must deliver the whole sample and leave
    // no partial folder behind.
    fs::create_directories(folders_.user.parent_path() / ".Zembrel.partial");
    write(folders_.user.parent_path() / ".Zembrel.partial" / "kaomoji.txt", "(^");
    ASSERT_FALSE(failed());
    EXPECT_EQ(contents(folders_.user / "kaomoji.txt"), "(^_^)\r\n");
    EXPECT_FALSE(fs::exists(folders_.user.parent_path() / ".Zembrel.partial"));
}

TEST_F(UserLists, AFileInTheWayIsAFailureThatNamesIt)
{
    fs::create_directories(folders_.user.parent_path());
    write(folders_.user, "not a folder");
    EXPECT_EQ(makeUserLists(folders_, failedAt_), std::errc::not_a_directory);
    EXPECT_EQ(failedAt_, folders_.user);
    // The file in the way must keep its contents.
    EXPECT_EQ(contents(folders_.user), "not a folder");
}

TEST_F(UserLists, AParentThatCannotBeMadeIsAFailureThatNamesIt)
{
    write(root_ / "home", "a file where the home folder should be");
    // Accepts whatever error the system gives, since only the reported path is fixed.
    EXPECT_TRUE(makeUserLists(folders_, failedAt_));
    // The path named is the parent that was to be made, home/Documents, not the file "home" that
    // blocks it.
    EXPECT_EQ(failedAt_, folders_.user.parent_path());
}

} // namespace
} // namespace zembrel::app
