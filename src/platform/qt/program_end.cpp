#include "platform/qt/program_end.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/clipboard_handover.h"
#include "platform/waiting.h"

namespace zembrel::platform::qt {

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
    std::_Exit(status);
}

} // namespace zembrel::platform::qt
