#include "platform/qt/program_end.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <sys/socket.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/clipboard_handover.h"
#include "platform/qt/ending_signals.h"
#include "platform/waiting.h"

namespace zembrel::platform::qt {

namespace {

// The connection to the display server, which the process's end closes only once its last
// thread has gone; a thread the file system holds keeps it, and the window with it, until the
// file system answers. Shut down, it takes the window away at once.
void leaveTheDisplay()
{
    // Qt 6.4 tells the X11 connection only (the Wayland one from 6.5 on).
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr)
        ::shutdown(xcb_get_file_descriptor(connection), SHUT_RDWR);
}

} // namespace

void endProgram(int status)
{
    if (!platform::isWaiting()) {
        QCoreApplication::exit(status);
        return;
    }
    // Leaving the handler that waits would free what the waiting call still reads into, and
    // ending normally would join a thread the file system holds: the process ends here.
    keepClipboardAfterExit(Ending::AtOnce);
    std::fflush(nullptr);
    leaveTheDisplay();
    // Ended by a signal (its close request came this way), the process ends by that signal.
    std::_Exit(endAsSignalled(status));
}

} // namespace zembrel::platform::qt
