// Loaded into a program that the benchmark starts (LD_PRELOAD) to count what its start costs:
// ends the program, with status 0, right after it has sent its first picture to the X server,
// so that a counting tool (callgrind) sees the start up to the first paint and nothing after.
// Qt's X11 backend sends a window's pixels with one of these two requests; each is passed on to
// libxcb first, and the connection flushed.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>

namespace {

struct VoidCookie { // xcb_void_cookie_t
    unsigned int sequence;
};
struct Connection; // xcb_connection_t

// The function the program would have called, from the library Qt loaded it with.
template <typename Function>
Function passedOn(const char* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(dlopen(library, RTLD_NOLOAD | RTLD_LAZY), name));
}

[[noreturn]] void endAfterFirstPicture(Connection* connection)
{
    if (const auto flush = passedOn<int (*)(Connection*)>("libxcb.so.1", "xcb_flush"))
        flush(connection);
    _exit(0);
}

} // namespace

extern "C" {

VoidCookie xcb_shm_put_image(Connection* c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t totalWidth,
                             std::uint16_t totalHeight, std::uint16_t srcX, std::uint16_t srcY,
                             std::uint16_t srcWidth, std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY,
                             std::uint8_t depth, std::uint8_t format, std::uint8_t sendEvent, std::uint32_t segment,
                             std::uint32_t offset)
{
    using Call = VoidCookie (*)(Connection*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                                std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
    if (const auto call = passedOn<Call>("libxcb-shm.so.0", "xcb_shm_put_image"))
        call(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth, format,
             sendEvent, segment, offset);
    endAfterFirstPicture(c);
}

VoidCookie xcb_put_image(Connection* c, std::uint8_t format, std::uint32_t drawable, std::uint32_t gc,
                         std::uint16_t width, std::uint16_t height, std::int16_t dstX, std::int16_t dstY,
                         std::uint8_t leftPad, std::uint8_t depth, std::uint32_t length, const std::uint8_t* data)
{
    using Call = VoidCookie (*)(Connection*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
                                std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::uint32_t,
                                const std::uint8_t*);
    if (const auto call = passedOn<Call>("libxcb.so.1", "xcb_put_image"))
        call(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
    endAfterFirstPicture(c);
}

} // extern "C"
