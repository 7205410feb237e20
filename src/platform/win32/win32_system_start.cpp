// The parts of Win32System that the start-up needs: where it opens, and telling why it does not.
#include "platform/win32/win32_system.h"

#include <shlobj.h>

#include <string>

#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

} // namespace

std::u16string Win32System::fullPath(std::u16string_view path) const
{
    // The system's own reading: drive-relative paths, "..", forward slashes, UNC names.
    const std::wstring given = toWide(path);
    const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return std::u16string(path);
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(given.c_str(), length, full.data(), nullptr));
    return toU16(full);
}

std::filesystem::path Win32System::userListsFolder() const
{
    // Documents\Zembrel: where a person keeps files of their own, which Explorer shows and which
    // follows the user's own place for Documents (moved or redirected).
    PWSTR documents = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &documents)))
        folder = documents;
    CoTaskMemFree(documents);
    if (folder.empty()) {
        // Never beside the program: an uninstall would take the user's lists with it.
        wchar_t profile[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
        folder = length > 0 && length < MAX_PATH ? std::filesystem::path(profile) / L"Documents"
                                                 : std::filesystem::path(L"C:\\");
    }
    return folder / L"Zembrel";
}

std::filesystem::path Win32System::samplesFolder() const
{
    return std::filesystem::path(programFolder()) / L"samples";
}

std::u16string Win32System::controlPath(const std::filesystem::path& path) const
{
    return toU16(path.native());
}

void Win32System::reportAtStart(const Failure& failure)
{
    // A program without a console tells it in a box, as it tells every other failure.
    reportFailure(nullptr, failure);
}

} // namespace zembrel::platform::win32
