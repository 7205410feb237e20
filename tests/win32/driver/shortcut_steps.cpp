// Shell links (.lnk), read through the shell's own IShellLink as the Start menu reads them.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "steps.h"
#include "text.h"

namespace zembrel::win32_driver {

namespace {

// Releases a COM interface at the end of its scope.
template <typename T>
struct Releaser {
    // Public so that COM calls can store the interface through its address. Copying a filled
    // Releaser would release the interface twice.
    T* p = nullptr;
    ~Releaser()
    {
        if (p != nullptr)
            p->Release();
    }
};

bool samePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

} // namespace

// Takes the link file, the wanted target and, optionally, the wanted folder and arguments. All
// found values are printed before the first comparison, so a mismatch still leaves the full
// picture in the output.
void shortcut(const Args& args)
{
    // S_FALSE, meaning COM was already initialised on this thread, passes this check.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        fail(L"CoInitializeEx failed");
    Releaser<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.p))))
        fail(L"no IShellLinkW");
    // A second interface of the same object: what Load reads through it is then answered by link.
    Releaser<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p))))
        fail(L"no IPersistFile");
    if (FAILED(file.p->Load(args[0].c_str(), STGM_READ)))
        fail(L"cannot read the shortcut " + quoted(args[0]));

    // Zeroed, so a value that a call does not fill in reads as empty.
    wchar_t target[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    wchar_t arguments[MAX_PATH] = {};
    // SLGP_RAWPATH leaves environment variables unexpanded, so the wanted target must spell them
    // the same way. GetPath can succeed without a path, hence the test of the first character.
    if (FAILED(link.p->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) || target[0] == L'\0')
        fail(L"the shortcut " + quoted(args[0]) + L" has no target");
    link.p->GetWorkingDirectory(folder, MAX_PATH);
    link.p->GetArguments(arguments, MAX_PATH);
    say(L"target: " + std::wstring(target));
    say(L"folder: " + std::wstring(folder));
    say(L"arguments: " + std::wstring(arguments));
    if (!samePath(target, args[1]))
        fail(L"the shortcut points at " + quoted(std::wstring_view(target)) + L", want " + quoted(args[1]));
    if (args.size() > 2 && !samePath(folder, args[2]))
        fail(L"the shortcut starts in " + quoted(std::wstring_view(folder)) + L", want " + quoted(args[2]));
    // Unlike the paths, arguments must match exactly, including case.
    if (args.size() > 3 && args[3] != arguments)
        fail(L"the shortcut's arguments are " + quoted(std::wstring_view(arguments)) + L", want " + quoted(args[3]));
    CoUninitialize();
}

} // namespace zembrel::win32_driver
