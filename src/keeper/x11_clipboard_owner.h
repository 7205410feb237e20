#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "keeper/selection_rules.h"

namespace zembrel::keeper {

// Why the keeper could not take the clipboard.
class KeeperError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Tells the requestor that its request is answered in property, or refused with XCB_NONE.
void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                     xcb_atom_t property);

// Owns the X11 CLIPBOARD selection for one UTF-8 text and serves it to whoever asks, through a
// connection and an unmapped input-only window of its own.
class X11ClipboardOwner {
public:
    // Connects to the display (nullptr: $DISPLAY) and takes the clipboard with a server
    // timestamp, checked by asking the server for the owner afterwards. With takeFrom, only
    // while that window still owns it (checked and taken under a server grab, so that nobody
    // else's copy in between is overwritten). Throws KeeperError.
    X11ClipboardOwner(std::string utf8, std::optional<xcb_window_t> takeFrom = std::nullopt,
                      const char* display = nullptr);
    X11ClipboardOwner(const X11ClipboardOwner&) = delete;
    X11ClipboardOwner& operator=(const X11ClipboardOwner&) = delete;

    // Serves requests until another client takes the clipboard or the display connection
    // closes.
    void serve();

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        IncrTransfer pieces;
        std::chrono::steady_clock::time_point lastActive;
    };

    xcb_atom_t intern(const char* name);
    xcb_timestamp_t serverTime();
    void handle(const xcb_generic_event_t& event);
    void answer(const xcb_selection_request_event_t& request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    void writeText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, TextForm form);
    bool ownsClipboard();
    void continueTransfer(const xcb_property_notify_event_t& event);
    void dropStaleTransfers();
    xcb_atom_t atomOf(Target target) const;
    std::optional<Target> targetOf(xcb_atom_t atom) const;

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner_;
    xcb_connection_t* connection_ = nullptr; // owner_'s, for brevity
    xcb_window_t window_ = 0;
    xcb_timestamp_t ownedSince_ = 0;
    std::string utf8_; // the only copy of the text; STRING's form is made from it as it is sent
    std::optional<std::size_t> latin1Size_;
    std::size_t maxBytes_ = 0;
    bool lost_ = false;
    std::vector<Transfer> transfers_;
    struct {
        xcb_atom_t clipboard, targets, timestamp, multiple, utf8String, textPlainUtf8, text, incr;
    } atoms_{};
};

} // namespace zembrel::keeper
