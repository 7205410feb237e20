#pragma once

// The one way the Linux program ends on a request from outside the handlers (the close box, a
// signal) or from 終了.
namespace zembrel::platform::qt {

// Ends the program with status. From the event loop: the loop returns, and the copied text is
// handed over as the program ends. While the user interface thread waits on the file system
// (platform::isWaiting): the copied text is handed over here and the process ends at once (by
// the ending signal that asked for it, if one did: see endAsSignalled), leaving the call that
// waits to the system, which may never answer.
void endProgram(int status);

} // namespace zembrel::platform::qt
