/*
 * Pins down how a copied text is to outlive the program on different desktops, by comparing
 * chooseHandover's answer with a table of expected ones. Each row is turned into a ClipboardFacts:
 * the session type, who owns the text, whether a clipboard manager runs, and which Wayland globals
 * are offered. The rows need no display or compositor, since the globals are plain lists of names.
 */
#include "platform/qt/clipboard_handover.h"

#include <gtest/gtest.h>

namespace zembrel::platform::qt {
namespace {

TEST(ClipboardHandover, EachDesktopGetsWhatKeepsTheText)
{
    using Session = ClipboardFacts::Session;
    // Two names of the data control global are covered, one in each list, and either alone must
    // lead to WaylandKeeper.
    const std::vector<std::string> sway{"wl_compositor", "wl_seat", "zwlr_data_control_manager_v1"};
    const std::vector<std::string> kwin{"wl_compositor", "org_kde_kwin_blur_manager",
                                        "ext_data_control_manager_v1"};
    // Neither this list nor weston's has a data control global; gtk_shell1 here and
    // weston_capture_v1 there set them apart from bare, for which the text counts as lost.
    const std::vector<std::string> mutter{"wl_compositor", "gtk_shell1", "wl_seat"};
    const std::vector<std::string> weston{"wl_compositor", "weston_capture_v1", "wl_seat"};
    const std::vector<std::string> bare{"wl_compositor", "wl_seat", "xdg_wm_base"};
    struct Case {
        Session session;
        bool owns;
        bool manager;
        std::vector<std::string> globals;
        Handover expected;
        bool endsAtOnce = false; // nothing of Qt is destroyed, so Qt hands nothing to a manager
    };
    const Case cases[] = {
        {Session::X11, true, false, {}, Handover::X11Keeper},
        {Session::X11, true, true, {}, Handover::ClipboardManager},
        {Session::X11, true, true, {}, Handover::X11Keeper, true},
        {Session::X11, false, true, {}, Handover::Nothing, true},
        {Session::X11, false, false, {}, Handover::Nothing}, // never copied, or copied over
        {Session::Wayland, true, false, sway, Handover::WaylandKeeper},
        {Session::Wayland, true, false, kwin, Handover::WaylandKeeper},
        {Session::Wayland, true, false, mutter, Handover::CompositorKeeps},
        {Session::Wayland, true, false, weston, Handover::CompositorKeeps},
        {Session::Wayland, true, false, bare, Handover::Lost},
        {Session::Wayland, false, false, bare, Handover::Nothing},
        {Session::Other, true, false, {}, Handover::Nothing}, // offscreen and the like
    };
    for (const auto& c : cases) {
        ClipboardFacts facts;
        facts.session = c.session;
        facts.ownsCopiedText = c.owns;
        facts.clipboardManager = c.manager;
        facts.waylandGlobals = c.globals;
        // The sense is turned round, so rows that leave endsAtOnce out get true here. With X11,
        // owned text and a manager, that alone decides between ClipboardManager and X11Keeper.
        facts.qtHandsToManager = !c.endsAtOnce;
        EXPECT_EQ(chooseHandover(facts), c.expected)
            << static_cast<int>(c.session) << " owns " << c.owns << " manager " << c.manager
            << " globals " << c.globals.size() << " at once " << c.endsAtOnce;
    }
}

} // namespace
} // namespace zembrel::platform::qt
