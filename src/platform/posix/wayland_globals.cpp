#include "platform/posix/wayland_globals.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <memory>

namespace zembrel::platform::posix {

namespace {

struct Listing {
    std::vector<std::string> names;
    bool done = false;
};

void onGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    static_cast<Listing*>(data)->names.emplace_back(interface);
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

void onDone(void* data, wl_callback*, std::uint32_t)
{
    static_cast<Listing*>(data)->done = true;
}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};
const wl_callback_listener doneListener{onDone};

} // namespace

std::vector<std::string> waylandGlobals(std::chrono::milliseconds limit)
{
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (!display)
        return {};
    Listing listing;
    const std::unique_ptr<wl_registry, decltype(&wl_registry_destroy)> registry(
        wl_display_get_registry(display.get()), &wl_registry_destroy);
    wl_registry_add_listener(registry.get(), &registryListener, &listing);
    // The compositor answers the sync after it has announced every global.
    const std::unique_ptr<wl_callback, decltype(&wl_callback_destroy)> sync(
        wl_display_sync(display.get()), &wl_callback_destroy);
    wl_callback_add_listener(sync.get(), &doneListener, &listing);

    // wl_display_roundtrip could wait for ever on a compositor that has stopped answering.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int fd = wl_display_get_fd(display.get());
    while (!listing.done) {
        while (wl_display_prepare_read(display.get()) != 0) {
            if (wl_display_dispatch_pending(display.get()) < 0)
                return {};
        }
        if (listing.done) {
            wl_display_cancel_read(display.get());
            break;
        }
        wl_display_flush(display.get());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0 && !(ready < 0 && errno == EINTR)) {
            wl_display_cancel_read(display.get());
            return {};
        }
        if (ready < 0) {
            wl_display_cancel_read(display.get());
            continue;
        }
        if (wl_display_read_events(display.get()) < 0 ||
            wl_display_dispatch_pending(display.get()) < 0)
            return {};
    }
    return listing.names;
}

} // namespace zembrel::platform::posix
