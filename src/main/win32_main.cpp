#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/failure.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_text.h"
#include "version.h"

namespace {

zembrel::app::CommandLine readCommandLine()
{
    std::vector<std::u16string> arguments;
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count); argv != nullptr) {
        for (int i = 1; i < count; ++i)
            arguments.push_back(zembrel::platform::win32::toU16(argv[i]));
        LocalFree(argv);
    }
    return zembrel::app::parseCommandLine(arguments);
}

// Help, the version and a mistake in the arguments in a box: a program without a console that
// writes to the one it was started from would print after the prompt has come back.
int answerCommandLine(const zembrel::app::CommandLine& commandLine)
{
    using Action = zembrel::app::CommandLine::Action;
    std::u16string text;
    UINT icon = MB_ICONINFORMATION;
    switch (commandLine.action) {
    case Action::Help: text = zembrel::app::helpText(); break;
    case Action::Version: text = zembrel::app::versionText(u"" ZEMBREL_VERSION_TEXT); break;
    case Action::Usage:
        text = zembrel::app::usageMessage(commandLine);
        icon = MB_ICONERROR;
        break;
    case Action::Open: break;
    }
    MessageBoxW(nullptr, zembrel::platform::win32::toWideCrLf(text).c_str(), L"Zembrel", MB_OK | icon);
    return zembrel::app::exitStatus(commandLine.action);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // A drive with no medium fails at once instead of asking for a disk: the program reports it
    // as it reports any other failure.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const auto commandLine = readCommandLine();
    if (commandLine.action != zembrel::app::CommandLine::Action::Open)
        return answerCommandLine(commandLine);

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);

    try {
        zembrel::platform::win32::Win32Platform platform(instance);
        return zembrel::app::run(platform, commandLine);
    } catch (const zembrel::platform::Failure& failure) {
        // Only start-up can get here: afterwards every failure is reported where it happens.
        zembrel::platform::win32::reportFailure(nullptr, failure);
        return EXIT_FAILURE;
    }
}
