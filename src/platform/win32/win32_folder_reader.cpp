#include "platform/win32/win32_folder_reader.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>

#include "platform/path_join.h"
#include "platform/waiting.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_path.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

void sortForPeople(std::vector<std::u16string>& names)
{
    // Explorer's order: without case, and with runs of digits compared as numbers. Each compare
    // runs the system's collation (under Wine about a microsecond): a merge sort makes a fifth
    // fewer of them than std::sort, and names alike but for case keep the order listed.
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()),
                              reinterpret_cast<const wchar_t*>(b.c_str())) < 0;
    });
}

Win32FolderListing readHere(std::u16string_view folder, std::u16string_view failureSentence)
{
    // Every name, matched later rather than by the system: a pattern given to FindFirstFile also
    // matches the short 8.3 names, so "*.txt" would also list "old.txt2" by its short name.
    const std::wstring query = toWide(extendedLengthPath(joinPath(folder, u"*", kSeparator)));
    WIN32_FIND_DATAW entry{};
    FindHandle find(FindFirstFileExW(query.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
    Win32FolderListing listing;
    listing.path = std::u16string(folder);
    if (find.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty drive root has not even "." in it; a folder that is gone says the same on
        // some systems, so its absence is asked for by name.
        if (error == ERROR_FILE_NOT_FOUND) {
            const std::wstring native = toWide(extendedLengthPath(folder));
            const DWORD attributes = GetFileAttributesW(native.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return listing;
            throwSystemFailure(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY,
                               failureSentence, folder);
        }
        throwSystemFailure(error, failureSentence, folder);
    }
    do {
        const std::wstring_view name(entry.cFileName);
        if (name == L"." || name == L"..")
            continue;
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
            continue;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            listing.subfolders.push_back(toU16(name));
        else
            listing.files.push_back(toU16(name));
    } while (FindNextFileW(find.get(), &entry));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        throwSystemFailure(error, failureSentence, folder);
    sortForPeople(listing.subfolders);
    return listing;
}

} // namespace

Win32FolderListing readFolder(std::u16string_view folder, std::u16string_view failureSentence)
{
    return whileServing([&] { return readHere(folder, failureSentence); });
}

std::vector<std::u16string> matchingFiles(const std::vector<std::u16string>& files, std::u16string_view pattern)
{
    std::vector<std::u16string> matching;
    if (pattern.empty())
        return matching;
    const std::wstring wanted = toWide(pattern);
    for (const auto& name : files) {
        if (PathMatchSpecW(reinterpret_cast<const wchar_t*>(name.c_str()), wanted.c_str()))
            matching.push_back(name);
    }
    sortForPeople(matching);
    return matching;
}

} // namespace zembrel::platform::win32
