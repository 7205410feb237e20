#include "platform/posix/wayland_globals.h"

#include <dlfcn.h>
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <memory>

namespace zembrel::platform::posix {

namespace {

// The Wayland client library, loaded when first asked for rather than linked: the program asks
// only as it ends, on Wayland, where Qt has loaded the library already; an X11 session's start
// does not load and relocate it and the libraries it needs. The protocol's requests are made as
// its header's inline functions make them, through these.
struct WaylandClient {
    decltype(&wl_display_connect) connect = nullptr;
    decltype(&wl_display_disconnect) disconnect = nullptr;
    decltype(&wl_display_get_fd) getFd = nullptr;
    decltype(&wl_display_flush) flush = nullptr;
    decltype(&wl_display_prepare_read) prepareRead = nullptr;
    decltype(&wl_display_read_events) readEvents = nullptr;
    decltype(&wl_display_cancel_read) cancelRead = nullptr;
    decltype(&wl_display_dispatch_pending) dispatchPending = nullptr;
    decltype(&wl_proxy_marshal_flags) marshalFlags = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_get_version) getVersion = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* callbackInterface = nullptr;

    // A request of display's that makes a new object of interface.
    wl_proxy* request(wl_display* display, std::uint32_t opcode, const wl_interface* interface) const
    {
        auto* proxy = reinterpret_cast<wl_proxy*>(display);
        return marshalFlags(proxy, opcode, interface, getVersion(proxy), 0, nullptr);
    }
};

template <typename Pointer>
bool find(void* library, const char* name, Pointer& pointer)
{
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    return pointer != nullptr;
}

// Null where the library or one of its functions is missing.
const WaylandClient* waylandClient()
{
    static const std::unique_ptr<const WaylandClient> loaded = []() -> std::unique_ptr<const WaylandClient> {
        void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        auto client = std::make_unique<WaylandClient>();
        // Kept loaded for the program's life, as a linked library would be.
        if (!find(library, "wl_display_connect", client->connect) ||
            !find(library, "wl_display_disconnect", client->disconnect) ||
            !find(library, "wl_display_get_fd", client->getFd) || !find(library, "wl_display_flush", client->flush) ||
            !find(library, "wl_display_prepare_read", client->prepareRead) ||
            !find(library, "wl_display_read_events", client->readEvents) ||
            !find(library, "wl_display_cancel_read", client->cancelRead) ||
            !find(library, "wl_display_dispatch_pending", client->dispatchPending) ||
            !find(library, "wl_proxy_marshal_flags", client->marshalFlags) ||
            !find(library, "wl_proxy_add_listener", client->addListener) ||
            !find(library, "wl_proxy_get_version", client->getVersion) ||
            !find(library, "wl_proxy_destroy", client->destroy) ||
            !find(library, "wl_registry_interface", client->registryInterface) ||
            !find(library, "wl_callback_interface", client->callbackInterface))
            return nullptr;
        return client;
    }();
    return loaded.get();
}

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

// A listener as the library takes it: a table of functions.
template <typename Listener>
void (**handlers(const Listener& listener))(void)
{
    return reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener));
}

} // namespace

std::vector<std::string> waylandGlobals(std::chrono::milliseconds limit)
{
    const WaylandClient* const wl = waylandClient();
    if (wl == nullptr)
        return {};
    const auto disconnect = [wl](wl_display* d) { wl->disconnect(d); };
    const std::unique_ptr<wl_display, decltype(disconnect)> display(wl->connect(nullptr), disconnect);
    if (!display)
        return {};
    const auto destroy = [wl](wl_proxy* proxy) { wl->destroy(proxy); };
    Listing listing;
    const std::unique_ptr<wl_proxy, decltype(destroy)> registry(
        wl->request(display.get(), WL_DISPLAY_GET_REGISTRY, wl->registryInterface), destroy);
    if (!registry)
        return {};
    wl->addListener(registry.get(), handlers(registryListener), &listing);
    // The compositor answers the sync after it has announced every global.
    const std::unique_ptr<wl_proxy, decltype(destroy)> sync(
        wl->request(display.get(), WL_DISPLAY_SYNC, wl->callbackInterface), destroy);
    if (!sync)
        return {};
    wl->addListener(sync.get(), handlers(doneListener), &listing);

    // wl_display_roundtrip could wait for ever on a compositor that has stopped answering.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int fd = wl->getFd(display.get());
    while (!listing.done) {
        while (wl->prepareRead(display.get()) != 0) {
            if (wl->dispatchPending(display.get()) < 0)
                return {};
        }
        if (listing.done) {
            wl->cancelRead(display.get());
            break;
        }
        wl->flush(display.get());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0 && !(ready < 0 && errno == EINTR)) {
            wl->cancelRead(display.get());
            return {};
        }
        if (ready < 0) {
            wl->cancelRead(display.get());
            continue;
        }
        if (wl->readEvents(display.get()) < 0 ||
            wl->dispatchPending(display.get()) < 0)
            return {};
    }
    return listing.names;
}

} // namespace zembrel::platform::posix
