#include "platform/qt/clipboard_handover.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/detached_start.h"
#include "keeper/text_frame.h"
#include "platform/posix/wayland_globals.h"

namespace zembrel::platform::qt {

namespace {

constexpr auto startLimit = std::chrono::milliseconds(3000);
constexpr auto probeLimit = std::chrono::milliseconds(1000);

bool hasGlobal(const std::vector<std::string>& globals, std::string_view name)
{
    return std::find(globals.begin(), globals.end(), name) != globals.end();
}

// Compositors known to keep the clipboard after its owner has gone, told by a global only they
// offer: GNOME's mutter (gtk_shell1) and weston (its weston_ protocols).
bool compositorKeepsClipboard(const std::vector<std::string>& globals)
{
    return hasGlobal(globals, "gtk_shell1") ||
           std::any_of(globals.begin(), globals.end(),
                       [](const std::string& name) { return name.starts_with("weston_"); });
}

bool offersDataControl(const std::vector<std::string>& globals)
{
    return hasGlobal(globals, "ext_data_control_manager_v1") ||
           hasGlobal(globals, "zwlr_data_control_manager_v1");
}

// What was tried, and what may keep the text all the same: a clipboard manager that watches the
// clipboard and copies each text (KDE's Klipper does, also where Zembrel cannot tell it runs).
void tell(const std::string& why)
{
    std::fprintf(stderr,
                 "zembrel: could not hand the copied text over at exit: %s. A clipboard manager, if one "
                 "runs, may still keep it; otherwise it goes with Zembrel.\n",
                 why.c_str());
}

// The window that owns the named X selection, or XCB_NONE; asked on Qt's own connection.
xcb_window_t x11SelectionOwner(std::string_view name)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return XCB_NONE;
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_NONE)
        return XCB_NONE;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner ? owner->owner : XCB_NONE;
}

// Beside the program in the build tree; in the helper folder once installed.
QString keeperProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QString candidates[] = {
        here.filePath(QStringLiteral("zembrel-clipboard-keeper")),
        QDir::cleanPath(here.filePath(QStringLiteral(ZEMBREL_KEEPER_FROM_BIN))),
    };
    for (const auto& candidate : candidates) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

void start(const QString& program, const std::vector<std::string>& args, std::string_view input,
           posix::ReadyWhen ready)
{
    const auto result = posix::startDetached(QFile::encodeName(program).toStdString(), args,
                                              input, ready, startLimit);
    if (!result.ok)
        tell(QFileInfo(program).fileName().toStdString() + ": " + result.error);
}

} // namespace

Handover chooseHandover(const ClipboardFacts& facts)
{
    if (!facts.ownsCopiedText)
        return Handover::Nothing;
    switch (facts.session) {
    case ClipboardFacts::Session::X11:
        return facts.clipboardManager && facts.qtHandsToManager ? Handover::ClipboardManager
                                                                 : Handover::X11Keeper;
    case ClipboardFacts::Session::Wayland:
        if (compositorKeepsClipboard(facts.waylandGlobals))
            return Handover::CompositorKeeps;
        return offersDataControl(facts.waylandGlobals) ? Handover::WaylandKeeper : Handover::Lost;
    case ClipboardFacts::Session::Other:
        break;
    }
    return Handover::Nothing;
}

void keepClipboardAfterExit(Ending ending)
{
    ClipboardFacts facts;
    facts.qtHandsToManager = ending == Ending::Normal;
    const auto platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("xcb"))
        facts.session = ClipboardFacts::Session::X11;
    else if (platform.startsWith(QStringLiteral("wayland")))
        facts.session = ClipboardFacts::Session::Wayland;
    // Whatever the program last put there, by the copy button or by a control's own Ctrl+C: that
    // is what the user expects to paste next.
    auto* clipboard = QGuiApplication::clipboard();
    facts.ownsCopiedText = clipboard->ownsClipboard();
    if (facts.ownsCopiedText && facts.session == ClipboardFacts::Session::X11)
        facts.clipboardManager = x11SelectionOwner("CLIPBOARD_MANAGER") != XCB_NONE;
    if (facts.ownsCopiedText && facts.session == ClipboardFacts::Session::Wayland)
        facts.waylandGlobals = posix::waylandGlobals(probeLimit);

    const auto utf8 = facts.ownsCopiedText ? clipboard->text().toStdString() : std::string();
    switch (chooseHandover(facts)) {
    case Handover::X11Keeper: {
        const auto program = keeperProgram();
        if (program.isEmpty())
            tell("the clipboard keeper (zembrel-clipboard-keeper) is not installed");
        else
            // The keeper takes the clipboard only from the window through which Qt holds it,
            // so a copy made elsewhere in the meantime is not overwritten.
            start(program, {"--take-from", std::to_string(x11SelectionOwner("CLIPBOARD"))},
                  keeper::frameText(utf8), posix::ReadyWhen::FirstLine);
        break;
    }
    case Handover::WaylandKeeper: {
        const auto program = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
        if (program.isEmpty())
            tell("wl-copy is not installed (Debian and Ubuntu: the wl-clipboard package)");
        else
            start(program, {"--type", "text/plain;charset=utf-8"}, utf8, posix::ReadyWhen::Exited);
        break;
    }
    case Handover::Lost:
        tell("this Wayland compositor neither keeps the clipboard nor offers a data-control "
             "protocol for a helper to keep it");
        break;
    case Handover::Nothing:
    case Handover::ClipboardManager: // Qt's clipboard hands the text over as it is destroyed
    case Handover::CompositorKeeps:
        break;
    }
}

} // namespace zembrel::platform::qt
