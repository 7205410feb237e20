#include "app/user_lists.h"

namespace zembrel::app {

namespace fs = std::filesystem;

std::error_code makeUserLists(const ListsFolders& folders, fs::path& failedAt)
{
    std::error_code error;
    const auto fail = [&](const fs::path& path) {
        failedAt = path;
        return error;
    };
    const auto status = fs::status(folders.user, error);
    if (fs::is_directory(status))
        return {};
    if (fs::exists(status))
        return failedAt = folders.user, std::make_error_code(std::errc::not_a_directory);
    // A file on the way up is told where it is, by making the folders above.
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return fail(folders.user);

    const fs::path parent = folders.user.parent_path();
    fs::create_directories(parent, error);
    if (error)
        return fail(parent);
    // A hidden name beside it, so that a file manager showing the parent never offers it.
    fs::path partial = parent / fs::path(".");
    partial += folders.user.filename();
    partial += ".partial";
    fs::remove_all(partial, error); // left by a first start that was broken off
    if (error)
        return fail(partial);
    fs::create_directory(partial, error);
    if (error)
        return fail(partial);
    if (fs::is_directory(folders.samples, error)) {
        fs::copy(folders.samples, partial, fs::copy_options::recursive, error);
        if (error) {
            std::error_code ignored;
            fs::remove_all(partial, ignored);
            return fail(folders.samples);
        }
    }
    fs::rename(partial, folders.user, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        // Another start of the program made it meanwhile: that one is the user's.
        if (fs::is_directory(folders.user, ignored))
            return {};
        return fail(folders.user);
    }
    return {};
}

} // namespace zembrel::app
