#include "platform/win32/win32_folder_reader.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>

#include "platform/path_join.h"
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
    // Explorer's order: without case, and with runs of digits compared as numbers.
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()),
                              reinterpret_cast<const wchar_t*>(b.c_str())) < 0;
    });
}

} // namespace

FolderContents readFolder(std::u16string_view folder, std::u16string_view pattern,
                          std::u16string_view failureSentence)
{
    // Every name, matched here rather than by the system: a pattern given to FindFirstFile also
    // matches the short 8.3 names, so "*.txt" would also list "old.txt2" by its short name.
    const std::wstring query = toWide(extendedLengthPath(joinPath(folder, u"*", kSeparator)));
    const std::wstring wantedPattern = toWide(pattern);
    WIN32_FIND_DATAW entry{};
    FindHandle find(FindFirstFileExW(query.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
    FolderContents contents;
    if (find.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty drive root has not even "." in it; a folder that is gone says the same on
        // some systems, so its absence is asked for by name.
        if (error == ERROR_FILE_NOT_FOUND) {
            const std::wstring native = toWide(extendedLengthPath(folder));
            const DWORD attributes = GetFileAttributesW(native.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return contents;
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
            contents.folders.push_back(toU16(name));
        else if (!wantedPattern.empty() && PathMatchSpecW(entry.cFileName, wantedPattern.c_str()))
            contents.files.push_back(toU16(name));
    } while (FindNextFileW(find.get(), &entry));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        throwSystemFailure(error, failureSentence, folder);
    sortForPeople(contents.folders);
    sortForPeople(contents.files);
    return contents;
}

} // namespace zembrel::platform::win32
