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
    // Missing also where a file stands on the way up: making the folders above tells where.
    const auto status = fs::status(folders.user, error);
    if (fs::is_directory(status))
        return {};
    if (fs::exists(status))
        return failedAt = folders.user, std::make_error_code(std::errc::not_a_directory);
    if (status.type() != fs::file_type::not_found)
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
    // The copy makes the folder itself (on Windows, copying into one that exists fails).
    if (fs::is_directory(folders.samples, error)) {
        fs::copy(folders.samples, partial, fs::copy_options::recursive, error);
        if (error) {
            std::error_code ignored;
            fs::remove_all(partial, ignored);
            return fail(folders.samples);
        }
    } else {
        fs::create_directory(partial, error);
        if (error)
            return fail(partial);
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
