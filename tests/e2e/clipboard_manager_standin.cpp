// A stand-in for a desktop's clipboard manager, for the end-to-end tests:
//   clipboard_manager_standin SAVED_FILE
// owns CLIPBOARD_MANAGER and prints "ready". When a program that is ending asks it to
// SAVE_TARGETS, it fetches the clipboard's TARGETS and then its UTF8_STRING text, writes that
// text to SAVED_FILE, answers the request, and from then on serves the text itself (with the
// keeper's own selection owner) until another program copies.
//   clipboard_manager_standin --mute
// owns CLIPBOARD_MANAGER, prints "ready" and never answers anything: a manager that hangs.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keeper/x11_clipboard_owner.h"

namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* p)
{
    return {p, &std::free};
}

xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// Asks the CLIPBOARD owner for target into property of window; the property's bytes, or
// nothing when the owner refuses (or answers with INCR, which the tests never need here).
std::optional<std::string> fetch(xcb_connection_t* c, xcb_window_t window, xcb_atom_t clipboard,
                                 xcb_atom_t target, xcb_atom_t property, xcb_atom_t incr)
{
    xcb_convert_selection(c, window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    while (auto* raw = xcb_wait_for_event(c)) {
        const auto event = owned(raw);
        if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
            continue;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(raw);
        if (notify->property == XCB_NONE)
            return std::nullopt;
        const auto reply = owned(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24),
            nullptr));
        if (!reply || reply->type == incr)
            return std::nullopt;
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        // The value's length in bytes, whatever its format.
        const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        return std::string(bytes, size);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAVED_FILE | --mute\n", argv[0]);
        return 2;
    }
    const bool mute = std::strcmp(argv[1], "--mute") == 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "standin: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t manager = intern(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = intern(c, "SAVE_TARGETS");
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targets = intern(c, "TARGETS");
    const xcb_atom_t utf8 = intern(c, "UTF8_STRING");
    const xcb_atom_t incr = intern(c, "INCR");
    const xcb_atom_t slot = intern(c, "STANDIN_SLOT");

    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    const auto owner = owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr));
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "standin: cannot own CLIPBOARD_MANAGER\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    while (auto* raw = xcb_wait_for_event(c)) {
        const auto event = owned(raw);
        if (mute || (event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
            continue;
        const auto request = *reinterpret_cast<const xcb_selection_request_event_t*>(raw);
        std::optional<std::string> text;
        if (request.selection == manager && request.target == saveTargets) {
            const auto list = fetch(c, window, clipboard, targets, slot, incr);
            const auto* atoms = list ? reinterpret_cast<const xcb_atom_t*>(list->data()) : nullptr;
            const std::vector<xcb_atom_t> offered(atoms, atoms + (list ? list->size() / 4 : 0));
            for (const auto atom : offered) {
                if (atom == utf8)
                    text = fetch(c, window, clipboard, utf8, slot, incr);
            }
        }
        zembrel::keeper::notifyRequestor(c, request, text ? request.property : XCB_NONE);
        xcb_flush(c);
        if (!text)
            continue;

        if (std::FILE* saved = std::fopen(argv[1], "wb")) {
            std::fwrite(text->data(), 1, text->size(), saved);
            std::fclose(saved);
        }
        try {
            zembrel::keeper::X11ClipboardOwner keep(*text);
            keep.serve();
        } catch (const zembrel::keeper::KeeperError& error) {
            std::fprintf(stderr, "standin: %s\n", error.what());
            return 1;
        }
        break;
    }
    xcb_disconnect(c);
    return 0;
}
