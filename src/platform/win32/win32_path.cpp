/*
 * Makes paths absolute through Windows and takes full paths apart as text. rootOf settles where
 * the root ends: foldersDownTo starts its walk there, and lastName trims no further back. The
 * splitting looks for "\" only, so a path with "/" has to go through fullPathName first. No state
 * is kept between calls.
 */
#include "platform/win32/win32_path.h"

#include <windows.h>

#include "platform/messages.h"
#include "platform/path_join.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

constexpr std::u16string_view kExtendedPrefix = u"\\\\?\\";
constexpr std::u16string_view kDevicePrefix = u"\\\\.\\";
constexpr std::u16string_view kUncPrefix = u"\\\\";

bool isLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A letter and a colon are enough, so "C:a" passes too: rootOf and extendedLengthPath rely on
// being given a full path.
bool hasDriveLetter(std::u16string_view path)
{
    return path.size() >= 2 && isLetter(path[0]) && path[1] == u':';
}

} // namespace

std::u16string fullPathName(std::u16string_view path)
{
    const std::wstring wide = toWide(path);
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            throwSystemFailure(GetLastError(), message::kCannotResolvePath, path);
        // On success the length leaves out the terminator and is below the buffer's size;
        // otherwise it is the size to try again with.
        if (length < buffer.size()) {
            buffer.resize(length);
            return toU16(buffer);
        }
        buffer.resize(length); // the size needed, terminator included
    }
}

std::u16string rootOf(std::u16string_view fullPath)
{
    if (hasDriveLetter(fullPath))
        return std::u16string(fullPath.substr(0, 2)) + kSeparator;
    if (fullPath.starts_with(kUncPrefix)) {
        // Server and share both belong to the root: "\\server\share\a" gives "\\server\share\" and
        // "\\server\share" gives the same, its separator added.
        const auto serverEnd = fullPath.find(kSeparator, kUncPrefix.size());
        if (serverEnd == std::u16string_view::npos)
            return std::u16string(fullPath) + kSeparator;
        const auto shareEnd = fullPath.find(kSeparator, serverEnd + 1);
        if (shareEnd == std::u16string_view::npos)
            return std::u16string(fullPath) + kSeparator;
        return std::u16string(fullPath.substr(0, shareEnd + 1));
    }
    return {};
}

std::vector<std::u16string> foldersDownTo(std::u16string_view fullPath)
{
    std::u16string walked = rootOf(fullPath);
    if (walked.empty())
        return {std::u16string(fullPath)};
    std::vector<std::u16string> chain{walked};
    // The root can be one longer than the path, as "C:\" is for "C:"; the chain is then the root
    // alone.
    std::size_t start = std::min(walked.size(), fullPath.size());
    while (start < fullPath.size()) {
        auto end = fullPath.find(kSeparator, start);
        if (end == std::u16string_view::npos)
            end = fullPath.size();
        // Doubled separators leave an empty name between them, which adds no folder.
        if (end > start) {
            walked = joinPath(walked, fullPath.substr(start, end - start), kSeparator);
            chain.push_back(walked);
        }
        start = end + 1;
    }
    return chain;
}

std::u16string_view lastName(std::u16string_view fullPath)
{
    // Only the root's length is needed; the view returned points into the caller's text and must
    // not outlive it.
    const auto root = rootOf(fullPath);
    while (fullPath.size() > root.size() && fullPath.back() == kSeparator)
        fullPath.remove_suffix(1);
    if (fullPath.size() <= root.size())
        return fullPath;
    const auto slash = fullPath.rfind(kSeparator);
    return slash == std::u16string_view::npos ? fullPath : fullPath.substr(slash + 1);
}

std::u16string extendedLengthPath(std::u16string_view fullPath)
{
    // Tested before the UNC prefix, since both of these also start with "\\" and would be taken
    // for a server.
    if (fullPath.starts_with(kExtendedPrefix) || fullPath.starts_with(kDevicePrefix))
        return std::u16string(fullPath);
    if (fullPath.starts_with(kUncPrefix))
        return u"\\\\?\\UNC\\" + std::u16string(fullPath.substr(kUncPrefix.size()));
    if (hasDriveLetter(fullPath))
        return std::u16string(kExtendedPrefix) + std::u16string(fullPath);
    return std::u16string(fullPath);
}

char16_t driveLetterOf(std::u16string_view path)
{
    if (!hasDriveLetter(path))
        return 0;
    const char16_t letter = path[0];
    return letter >= u'a' ? static_cast<char16_t>(letter - u'a' + u'A') : letter;
}

} // namespace zembrel::platform::win32
