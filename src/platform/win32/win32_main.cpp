#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "app/startup.h"
#include "platform/failure.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_system.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // A drive with no medium fails at once instead of asking for a disk: the program reports it
    // as it reports any other failure.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);

    try {
        zembrel::platform::win32::Win32Platform platform(instance);
        return zembrel::app::run(platform);
    } catch (const zembrel::platform::Failure& failure) {
        // Only start-up can get here: afterwards every failure is reported where it happens.
        zembrel::platform::win32::reportFailure(nullptr, failure);
        return EXIT_FAILURE;
    }
}
