#include "platform/win32/win32_folder_reader.h"

#include <windows.h>
#include <shlwapi.h>

#include <optional>

#include "platform/path_join.h"
#include "platform/waiting.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_name_order.h"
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

// Whether name matches pattern, as PathMatchSpecW matches it; extension is pattern's
// plainExtension. The system's match costs a call per name, most of which a look at the name's
// end answers.
bool matches(std::u16string_view name, std::u16string_view pattern, std::u16string_view extension)
{
    const auto ends = extension.empty() ? std::nullopt : endsWithExtension(name, extension);
    if (ends)
        return *ends;
    const std::wstring wideName = toWide(name);
    const std::wstring widePattern = toWide(pattern);
    return PathMatchSpecW(wideName.c_str(), widePattern.c_str());
}

Win32FolderListing readHere(std::u16string_view folder, std::u16string_view pattern,
                            std::u16string_view failureSentence)
{
    // Every name, matched here rather than by the system: a pattern given to FindFirstFile also
    // matches the short 8.3 names, so "*.txt" would also list "old.txt2" by its short name; and
    // the folder list needs the subfolders of the same reading. Under Wine a listing filtered by
    // "*.txt" takes no less time than one of every name, as the time goes into what the system
    // does for each name it gives.
    const std::wstring query = toWide(extendedLengthPath(joinPath(folder, u"*", kSeparator)));
    WIN32_FIND_DATAW entry{};
    FindHandle find(FindFirstFileExW(query.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
    Win32FolderListing listing;
    listing.path = std::u16string(folder);
    listing.pattern = std::u16string(pattern);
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
    // In a large folder sorting is most of the work after the listing: it goes on while the
    // system lists the rest.
    NameSorter subfolders;
    NameSorter matching;
    const std::u16string_view extension = plainExtension(pattern);
    do {
        const std::wstring_view name(entry.cFileName);
        if (name == L"." || name == L"..")
            continue;
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
            continue;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            subfolders.add(toU16(name));
            continue;
        }
        listing.files.push_back(toU16(name));
        if (!pattern.empty() && matches(listing.files.back(), pattern, extension))
            matching.add(listing.files.back());
    } while (FindNextFileW(find.get(), &entry));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        throwSystemFailure(error, failureSentence, folder);
    listing.subfolders = subfolders.finish();
    listing.matching = matching.finish();
    return listing;
}

} // namespace

Win32FolderListing readFolder(std::u16string_view folder, std::u16string_view pattern,
                              std::u16string_view failureSentence)
{
    return whileServing([&] { return readHere(folder, pattern, failureSentence); });
}

std::vector<std::u16string> matchingFiles(const std::vector<std::u16string>& files, std::u16string_view pattern)
{
    NameSorter matching;
    if (pattern.empty())
        return matching.finish();
    const std::u16string_view extension = plainExtension(pattern);
    for (const auto& name : files) {
        if (matches(name, pattern, extension))
            matching.add(name);
    }
    return matching.finish();
}

} // namespace zembrel::platform::win32
