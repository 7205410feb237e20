#pragma once

#include <string>
#include <vector>

// On Linux the program that copied serves the clipboard itself, so the text would go with it.
// At the end of the program this hands the text to whatever keeps it on this desktop.
namespace zembrel::platform::qt {

enum class Handover {
    Nothing,          // nothing of ours on the clipboard, or a platform with no clipboard to keep
    ClipboardManager, // X11: Qt gives the text to the running clipboard manager as it closes
    X11Keeper,        // X11 without a manager: the keeper serves the text
    WaylandKeeper,    // Wayland with a data-control protocol: wl-copy serves the text
    CompositorKeeps,  // Wayland: the compositor keeps the text itself
    Lost,             // Wayland with neither: the text goes, and the user is told
};

struct ClipboardFacts {
    enum class Session { X11, Wayland, Other };
    Session session = Session::Other;
    bool ownsCopiedText = false;  // the clipboard still holds text the program put there
    bool clipboardManager = false; // X11: CLIPBOARD_MANAGER has an owner
    // Qt's clipboard is destroyed as the program ends, which hands the text to a clipboard
    // manager; not where the process ends at once.
    bool qtHandsToManager = true;
    std::vector<std::string> waylandGlobals;
};

Handover chooseHandover(const ClipboardFacts& facts);

// How the program ends after the handover: through the end of main, or at once, with nothing of
// Qt destroyed.
enum class Ending { Normal, AtOnce };

// Keeps the text the program's clipboard holds (put there by コピー, or by Ctrl+C in a control)
// pasteable after the program ends, where the desktop would lose it; says on standard error when
// it cannot. Call it once the event loop has ended, while the QGuiApplication exists. Waits a few
// seconds at most.
void keepClipboardAfterExit(Ending ending = Ending::Normal);

} // namespace zembrel::platform::qt
