#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace zembrel::platform::win32 {

// Hidden and system entries are left out.
struct Win32FolderListing final : FolderListing {
    std::u16string folder() const override { return path; }

    std::u16string path;
    // Sorted as Explorer sorts names.
    std::vector<std::u16string> subfolders;
    // As the system lists them.
    std::vector<std::u16string> files;
    // The pattern the folder was read for, and the files that match it, as matchingFiles gives
    // them: sorted while the folder was still being listed.
    std::u16string pattern;
    std::vector<std::u16string> matching;
};

// Reads a full folder path once for both lists, and the files that match pattern. Throws
// platform::Failure, with failureSentence, if the folder cannot be read.
Win32FolderListing readFolder(std::u16string_view folder, std::u16string_view pattern,
                              std::u16string_view failureSentence);

// The files whose names match pattern without regard to case, sorted as Explorer sorts names.
std::vector<std::u16string> matchingFiles(const std::vector<std::u16string>& files, std::u16string_view pattern);

} // namespace zembrel::platform::win32
