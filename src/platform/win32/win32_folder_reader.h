#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zembrel::platform::win32 {

struct FolderContents {
    std::vector<std::u16string> folders;
    std::vector<std::u16string> files;
};

// The subfolders of a full folder path and, where pattern is not empty, its files whose names
// match it without regard to case; both sorted as Explorer sorts names. Hidden and system
// entries are left out. Throws platform::Failure, with failureSentence, if the folder cannot
// be read.
FolderContents readFolder(std::u16string_view folder, std::u16string_view pattern,
                          std::u16string_view failureSentence);

} // namespace zembrel::platform::win32
