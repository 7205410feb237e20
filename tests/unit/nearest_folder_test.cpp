/*
 * Checks openNearest, which tries to open a folder and climbs from parent to parent until one
 * opens or no parent is left. The folder is passed by reference and ends up naming the last one
 * tried, while the result tells whether it opened. A small in-memory file system supplies the two
 * callbacks, so no real folder is touched.
 */
#include "platform/nearest_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/failure.h"

namespace zembrel::platform {
namespace {

// A file system whose readable folders are listed; every other folder fails to open.
struct Folders {
    std::set<std::u16string> readable;

    bool openNearestTo(std::u16string& folder)
    {
        return openNearest(
            folder,
            [this](const std::u16string& f) {
                if (!readable.contains(f))
                    throw Failure(13, u"denied", f);
            },
            [](const std::u16string& f) -> std::optional<std::u16string> {
                // An empty optional is what ends the climb.
                if (f == u"/")
                    return std::nullopt;
                const auto slash = f.rfind(u'/');
                // "/home" has its only slash at 0, where substr would give an empty name instead
                // of the root.
                return slash == 0 ? u"/" : f.substr(0, slash);
            });
    }
};

TEST(OpenNearest, OpensTheFolderItselfWhenItCan)
{
    Folders folders{{u"/", u"/home", u"/home/me"}};
    std::u16string folder = u"/home/me";
    EXPECT_TRUE(folders.openNearestTo(folder));
    EXPECT_EQ(folder, u"/home/me");
}

TEST(OpenNearest, ClimbsToTheNearestReadableFolder)
{
    Folders folders{{u"/", u"/home"}};
    std::u16string folder = u"/home/me/gone";
    EXPECT_TRUE(folders.openNearestTo(folder));
    EXPECT_EQ(folder, u"/home");
}

TEST(OpenNearest, NothingReadableEndsOnTheRoot)
{
    Folders folders;
    std::u16string folder = u"/a/b";
    EXPECT_FALSE(folders.openNearestTo(folder));
    EXPECT_EQ(folder, u"/");
}

} // namespace
} // namespace zembrel::platform
