#pragma once

#include <string>
#include <string_view>
#include <vector>

// Full Windows paths, as the controls hold them: "C:\", "C:\a\b", "\\server\share\a".
namespace zembrel::platform::win32 {

inline constexpr char16_t kSeparator = u'\\';

// The path made absolute and tidied by the system (GetFullPathNameW): "." and ".." resolved,
// "/" turned into "\". A bare drive ("D:") gives that drive's current folder, which Windows
// keeps for each drive. Throws platform::Failure.
std::u16string fullPathName(std::u16string_view path);

// The root of a full path: "C:\" or "\\server\share\"; empty when there is none.
std::u16string rootOf(std::u16string_view fullPath);

// The folders from the root down to fullPath: "C:\", "C:\a", "C:\a\b".
std::vector<std::u16string> foldersDownTo(std::u16string_view fullPath);

// The last name of a full path, or the root itself for a root.
std::u16string_view lastName(std::u16string_view fullPath);

// The same path in the "\\?\" form, which the file functions take as it stands: no length
// limit, and a name such as "con.txt" stays a file's name instead of meaning a device.
std::u16string extendedLengthPath(std::u16string_view fullPath);

// The upper-case drive letter of a path ("c:\x" gives 'C'), or 0 where it has none.
char16_t driveLetterOf(std::u16string_view path);

} // namespace zembrel::platform::win32
