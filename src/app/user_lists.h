#pragma once

#include <filesystem>
#include <system_error>

namespace zembrel::app {

// The user's own lists folder, which may not exist yet, and the sample lists that come with the
// program, as the system's file functions name them.
struct ListsFolders {
    std::filesystem::path user;
    std::filesystem::path samples;
};

// Makes the user's lists folder on its first use, filled with copies of the samples (empty where
// there are none), and leaves it as it is ever after: it is the user's. The folder takes its name
// only once it is whole, so a first start broken off halfway is made again at the next. On a
// failure, the error and the path it concerned (failedAt); nothing half made keeps the name.
std::error_code makeUserLists(const ListsFolders& folders, std::filesystem::path& failedAt);

} // namespace zembrel::app
