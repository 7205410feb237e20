/*
 * Holds the X11 clipboard for one text and answers other clients' requests for it. The constructor
 * connects, makes a window and takes the selection, or throws KeeperError; serve then handles
 * events until the selection is lost or the connection fails. A request passes through answer to
 * convert, which writes the data to a property of the requestor's window before a notify event
 * reports the outcome. A text larger than maxBytes_ leaves an entry in transfers_, which the
 * requestor's later property deletions move forward and a long silence removes.
 */
#include "keeper/x11_clipboard_owner.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zembrel::keeper {

namespace {

// xcb hands out replies and events allocated with malloc, so free releases them, whichever way a
// function returns. A missing reply stays null here, and callers test for it.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// A transfer whose requestor stopped deleting the property (it went away or gave up) is
// forgotten after this long.
constexpr auto staleAfter = std::chrono::seconds(30);

} // namespace

// A property of XCB_NONE tells the requestor that it was refused. The other fields repeat the
// request, so that the requestor can match the answer to it. With an empty event mask the server
// delivers the event to the client that created the window.
void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                     xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
}

// latin1Size_ is computed from the member utf8_, since the parameter has been moved from by then;
// utf8_ must therefore stay declared before latin1Size_. A throw from the body still disconnects,
// through owner_.
X11ClipboardOwner::X11ClipboardOwner(std::string utf8, std::optional<xcb_window_t> takeFrom,
                                     const char* display)
    : owner_(nullptr, &xcb_disconnect), utf8_(std::move(utf8)), latin1Size_(latin1Size(utf8_))
{
    int screenNumber = 0;
    owner_.reset(xcb_connect(display, &screenNumber));
    connection_ = owner_.get();
    // xcb_connect returns an object even when it fails, so the error has to be asked for; a null
    // test would miss it.
    if (xcb_connection_has_error(connection_) != 0)
        throw KeeperError("cannot open the X display");
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The display's name chooses the screen by number. Walking past the last one brings rem to 0,
    // which the test below turns into a failure.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        throw KeeperError("the X display has no such screen");
    // Data beyond one core request goes in INCR pieces, as most clients expect; BIG-REQUESTS
    // is not turned on for property data.
    maxBytes_ = maxPropertyBytes(xcb_get_setup(connection_)->maximum_request_length);

    atoms_.clipboard = intern("CLIPBOARD");
    atoms_.targets = intern("TARGETS");
    atoms_.timestamp = intern("TIMESTAMP");
    atoms_.multiple = intern("MULTIPLE");
    atoms_.utf8String = intern("UTF8_STRING");
    atoms_.textPlainUtf8 = intern("text/plain;charset=utf-8");
    atoms_.text = intern("TEXT");
    atoms_.incr = intern("INCR");

    // Input-only and never mapped: nothing a person can see, yet a window to own the selection.
    window_ = xcb_generate_id(connection_);
    // serverTime waits for a property event on this window and would wait forever without this
    // mask.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, 0, window_, screens.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

    // Needs the window made above. The same time is later the answer to TIMESTAMP and the limit
    // before which answer refuses requests.
    ownedSince_ = serverTime();
    auto currentOwner = [this]() -> std::optional<xcb_window_t> {
        const auto reply = owned(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr));
        if (!reply)
            return std::nullopt;
        return reply->owner;
    };
    // The grab keeps other clients from changing the owner between the check and the takeover.
    // Without it, a program that copied in that gap would have its newer text replaced by this
    // older one.
    if (takeFrom)
        xcb_grab_server(connection_);
    // A query that got no reply gives nothing, which never equals a named window, so the clipboard
    // is then left alone.
    const bool stillTheirs = !takeFrom || currentOwner() == takeFrom;
    if (stillTheirs)
        xcb_set_selection_owner(connection_, window_, atoms_.clipboard, ownedSince_);
    // Setting the owner brings no reply, and the server ignores it when its time is older than the
    // last change, so only asking again shows whether it worked.
    const auto owner = currentOwner();
    if (takeFrom) {
        // Flushed at once, because an ungrab left in the output buffer would keep every other
        // client waiting.
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }
    if (!stillTheirs)
        throw KeeperError("another program has copied since");
    if (owner != window_)
        throw KeeperError("another program holds the clipboard");
}

xcb_atom_t X11ClipboardOwner::intern(const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!reply)
        throw KeeperError("the X display does not answer");
    return reply->atom;
}

// ICCCM: selection ownership needs a real timestamp, not CurrentTime. Writing the window's
// name both labels it and makes the server report the time of that write.
xcb_timestamp_t X11ClipboardOwner::serverTime()
{
    static constexpr char name[] = "Zembrel clipboard keeper";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof name - 1, name);
    xcb_flush(connection_);
    // Whatever else arrives here is discarded, so this has to run before the selection is taken: a
    // request read in this loop would never be answered. A null event means the connection has
    // broken.
    while (auto* raw = xcb_wait_for_event(connection_)) {
        const auto event = owned(raw);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
            if (notify->window == window_ && notify->atom == XCB_ATOM_WM_NAME)
                return notify->time;
        }
    }
    throw KeeperError("the X display closed the connection");
}

void X11ClipboardOwner::serve()
{
    const int displayFd = xcb_get_file_descriptor(connection_);
    while (!lost_) {
        // Events may already sit in xcb's own queue, where poll on the descriptor cannot see them,
        // so the queue is emptied before each wait.
        while (auto* raw = xcb_poll_for_event(connection_)) {
            const auto event = owned(raw);
            handle(*event);
            if (lost_)
                return;
        }
        if (xcb_connection_has_error(connection_) != 0)
            return;
        xcb_flush(connection_);
        pollfd display{displayFd, POLLIN, 0};
        // The wait ends after a second so that stale transfers are looked for even when nothing
        // arrives; that happens only after a second of silence. An interrupted wait just goes
        // round again.
        const int ready = poll(&display, 1, 1000);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready == 0)
            dropStaleTransfers();
    }
}

void X11ClipboardOwner::handle(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        break;
    case XCB_SELECTION_CLEAR: {
        // Any client may send one (SendEvent sets the top bit of its type): only the server's
        // word on the owner counts then.
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        const bool sentByClient = (event.response_type & 0x80) != 0;
        // The server's own event settles the matter without a query. For one sent by a client,
        // ownsClipboard asks the server, and lost_ becomes true only if the owner is no longer
        // window_ or no reply comes.
        if (clear.selection == atoms_.clipboard && clear.owner == window_)
            lost_ = clipboardLost(sentByClient, !sentByClient || ownsClipboard());
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        continueTransfer(reinterpret_cast<const xcb_property_notify_event_t&>(event));
        break;
    default:
        // Errors (a requestor window that vanished mid-answer) need nothing: the requestor is gone.
        break;
    }
    xcb_flush(connection_);
}

void X11ClipboardOwner::answer(const xcb_selection_request_event_t& request)
{
    // A request from before the keeper owned the clipboard was meant for the previous owner.
    const bool current = request.time == XCB_CURRENT_TIME || request.time >= ownedSince_;
    // A requestor of ICCCM's obsolete form names no property: the target stands for it.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    bool done = false;
    if (request.selection == atoms_.clipboard && request.owner == window_ && current) {
        // MULTIPLE reads its pairs from the named property, so without one there is nothing to
        // convert and it is refused.
        done = request.target == atoms_.multiple
                   ? request.property != XCB_NONE && convertMultiple(request.requestor, property)
                   : convert(request.requestor, request.target, property);
    }

    // Sent after the property is written, since the requestor reads it on this event. Refused
    // requests get one too, or the requestor would wait in vain.
    notifyRequestor(connection_, request, done ? property : XCB_NONE);
}

bool X11ClipboardOwner::ownsClipboard()
{
    const auto reply = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr));
    return reply && reply->owner == window_;
}

xcb_atom_t X11ClipboardOwner::atomOf(Target target) const
{
    switch (target) {
    case Target::Targets: return atoms_.targets;
    case Target::Timestamp: return atoms_.timestamp;
    case Target::Multiple: return atoms_.multiple;
    case Target::Utf8String: return atoms_.utf8String;
    case Target::TextPlainUtf8: return atoms_.textPlainUtf8;
    case Target::Text: return atoms_.text;
    case Target::String: return XCB_ATOM_STRING;
    }
    return XCB_NONE;
}

std::optional<Target> X11ClipboardOwner::targetOf(xcb_atom_t atom) const
{
    // Searching only the offered targets makes STRING unknown, and so refused, when the text has
    // no Latin-1 form.
    for (const auto target : offeredTargets(latin1Size_.has_value())) {
        if (atomOf(target) == atom)
            return target;
    }
    return std::nullopt;
}

// True means that the property write was sent, not that it succeeded: an error from the server
// comes later as an event, which handle ignores.
bool X11ClipboardOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    const auto which = targetOf(target);
    if (!which)
        return false;
    switch (*which) {
    case Target::Targets: {
        std::vector<xcb_atom_t> list;
        for (const auto offered : offeredTargets(latin1Size_.has_value()))
            list.push_back(atomOf(offered));
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(list.size()), list.data());
        return true;
    }
    case Target::Timestamp:
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        return true;
    case Target::Multiple:
        return false; // never inside another MULTIPLE
    case Target::Utf8String:
        writeText(requestor, property, atoms_.utf8String, TextForm::Utf8);
        return true;
    case Target::TextPlainUtf8:
        writeText(requestor, property, atoms_.textPlainUtf8, TextForm::Utf8);
        return true;
    case Target::Text:
        // TEXT lets the owner choose: STRING where it holds the text, which every client reads.
        if (latin1Size_)
            writeText(requestor, property, XCB_ATOM_STRING, TextForm::Latin1);
        else
            writeText(requestor, property, atoms_.utf8String, TextForm::Utf8);
        return true;
    case Target::String:
        writeText(requestor, property, XCB_ATOM_STRING, TextForm::Latin1);
        return true;
    }
    return false;
}

// MULTIPLE: the property holds (target, property) pairs; each is converted, and a pair that
// cannot be has its property replaced by None, as ICCCM asks. A list that cannot be answered
// whole is refused whole.
bool X11ClipboardOwner::convertMultiple(xcb_window_t requestor, xcb_atom_t property)
{
    // The length is in 32-bit items: a maximum request of 65535 words gives a maxBytes_ of 262116,
    // hence 65529 items. The property is not deleted, as the result goes back into it.
    const auto reply = owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         multipleReadItems(maxBytes_)),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    // The reply gives its length in bytes, so two pairs are 16 bytes and count 4.
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    if (!multipleAnswerable(count, reply->bytes_after))
        return false;
    const auto* value = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> pairs(value, value + count);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        // With pairs (UTF8_STRING, A) and (an unknown target, B), A gets the text and only B
        // becomes None in the list written back.
        if (pairs[i + 1] == XCB_NONE || !convert(requestor, pairs[i], pairs[i + 1]))
            pairs[i + 1] = XCB_NONE;
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, reply->type, 32,
                        static_cast<std::uint32_t>(pairs.size()), pairs.data());
    return true;
}

void X11ClipboardOwner::writeText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                                  TextForm form)
{
    // The size is that of the form sent: "é" takes two bytes in UTF-8 and one in Latin-1. Callers
    // ask for Latin-1 only when latin1Size_ is set.
    const std::size_t size = form == TextForm::Latin1 ? latin1Size_.value_or(0) : utf8_.size();
    if (size <= maxBytes_) {
        // One call gives the whole text, as it fits one piece. In Latin-1 the result points into
        // whole, which must live until the property is written.
        IncrTransfer whole(utf8_, maxBytes_, form);
        const auto text = whole.next();
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
        return;
    }
    // INCR: announce the size; each piece follows the requestor's deletion of the last one,
    // which the keeper hears of through the requestor window's property events.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Asked for before the INCR notice is written, so that the deletion which starts the transfer
    // cannot be missed.
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &events);
    // ICCCM takes this number as a lower bound, so a size beyond 32 bits may be capped.
    const auto announced = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, atoms_.incr, 32,
                        1, &announced);
    // A new request for the same window and property replaces the older transfer, which
    // continueTransfer would otherwise find first.
    std::erase_if(transfers_, [&](const Transfer& t) {
        return t.requestor == requestor && t.property == property;
    });
    // The transfer keeps a view of utf8_, which must not change while any transfer remains.
    transfers_.push_back(Transfer{requestor, property, type, IncrTransfer(utf8_, maxBytes_, form),
                                  std::chrono::steady_clock::now()});
}

// In UTF-8 with a maxBytes_ of 262116, a text of 600000 bytes goes out as 262116, 262116, 75768
// and 0 bytes, one piece per deletion; deleting the INCR notice brings the first. The keeper's own
// writes raise events here too, and the state test skips them.
void X11ClipboardOwner::continueTransfer(const xcb_property_notify_event_t& event)
{
    if (event.state != XCB_PROPERTY_DELETE)
        return;
    const auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (it == transfers_.end())
        return;
    const auto piece = it->pieces.next();
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type,
                        8, static_cast<std::uint32_t>(piece.size()), piece.data());
    it->lastActive = std::chrono::steady_clock::now();
    if (it->pieces.finished()) {
        // Copied first, because erasing the entry invalidates it.
        const auto requestor = it->requestor;
        transfers_.erase(it);
        // The event mask covers the whole window, so it is cleared only when no other transfer to
        // that window still depends on it.
        const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                      [&](const Transfer& t) { return t.requestor == requestor; });
        if (!more) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
        }
    }
}

void X11ClipboardOwner::dropStaleTransfers()
{
    const auto now = std::chrono::steady_clock::now();
    // lastActive is renewed with each piece, so a slow transfer lives on as long as it moves. A
    // deletion that comes after the entry is gone finds no transfer and is ignored.
    std::erase_if(transfers_, [&](const Transfer& t) { return now - t.lastActive > staleAfter; });
}

} // namespace zembrel::keeper
