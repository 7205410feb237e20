#include "platform/win32/win32_folder_reader.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "platform/side_by_side.h"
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

// A stretch of a large folder's names sorted on one thread: below this a thread costs more than
// the compares it takes over.
constexpr std::size_t kNamesPerThread = 4096;
constexpr std::size_t kMaximumSortThreads = 8;

void sortForPeople(std::vector<std::u16string>& names)
{
    // Explorer's order: without case, and with runs of digits compared as numbers. Each compare
    // runs the system's collation (under Wine about a microsecond): a merge sort makes a fifth
    // fewer of them than std::sort, and names alike but for case keep the order listed. In a
    // large folder the compares are most of its opening, so stretches of the names are sorted
    // side by side and then merged, pairs side by side too; merges that take the earlier
    // stretch's name on a tie give exactly the order of one merge sort of all.
    const auto before = [](const std::u16string& a, const std::u16string& b) {
        return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()),
                              reinterpret_cast<const wchar_t*>(b.c_str())) < 0;
    };
    const std::size_t stretches = std::min<std::size_t>(
        {std::max(std::thread::hardware_concurrency(), 1U), kMaximumSortThreads, names.size() / kNamesPerThread});
    if (stretches < 2) {
        std::stable_sort(names.begin(), names.end(), before);
        return;
    }
    const auto at = [&](std::size_t stretch) {
        return names.begin() + static_cast<std::ptrdiff_t>(names.size() * std::min(stretch, stretches) / stretches);
    };
    platform::runSideBySide(stretches, stretches,
                          [&](std::size_t stretch) { std::stable_sort(at(stretch), at(stretch + 1), before); });
    for (std::size_t width = 1; width < stretches; width *= 2) {
        const std::size_t pairs = (stretches - width + 2 * width - 1) / (2 * width);
        platform::runSideBySide(pairs, pairs, [&](std::size_t pair) {
            const std::size_t first = pair * 2 * width;
            std::inplace_merge(at(first), at(first + width), at(first + 2 * width), before);
        });
    }
}

// Whether name ends in extension ("." and letters and digits) without regard to case, as
// PathMatchSpecW matches it against "*" followed by extension; nullopt where name's end is not
// ASCII, whose case only the system knows.
std::optional<bool> endsWithExtension(std::u16string_view name, std::u16string_view extension)
{
    if (name.size() < extension.size())
        return false;
    const auto tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char16_t c = tail[i];
        if (c >= 0x80)
            return std::nullopt;
        const auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x; };
        if (lower(c) != lower(extension[i]))
            return false;
    }
    return true;
}

// The ".ext" of a pattern "*.ext" of ASCII letters and digits, the one the file list is made
// with; empty for any other pattern, which the system matches.
std::u16string_view plainExtension(std::u16string_view pattern)
{
    if (pattern.size() < 3 || pattern[0] != u'*' || pattern[1] != u'.')
        return {};
    for (const char16_t c : pattern.substr(2)) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return {};
    }
    return pattern.substr(1);
}

Win32FolderListing readHere(std::u16string_view folder, std::u16string_view failureSentence)
{
    // Every name, matched later rather than by the system: a pattern given to FindFirstFile also
    // matches the short 8.3 names, so "*.txt" would also list "old.txt2" by its short name; and
    // the folder list needs the subfolders of the same reading. Under Wine a listing filtered by
    // "*.txt" takes no less time than one of every name.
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
    // The system's match costs a call per name, most of which a look at the name's end answers.
    const std::u16string_view extension = plainExtension(pattern);
    for (const auto& name : files) {
        const auto ends = extension.empty() ? std::nullopt : endsWithExtension(name, extension);
        if (ends ? *ends : PathMatchSpecW(reinterpret_cast<const wchar_t*>(name.c_str()), wanted.c_str()))
            matching.push_back(name);
    }
    sortForPeople(matching);
    return matching;
}

} // namespace zembrel::platform::win32
