// zembrel-clipboard-keeper: keeps Zembrel's copied text on the X11 clipboard after Zembrel ends.
//
//   zembrel-clipboard-keeper [--take-from WINDOW]
//
// Zembrel starts it at exit, naming the window through which it owns the clipboard (the keeper
// takes the clipboard only from that window), writes the text (see text_frame.h) to its
// standard input and waits
// for one line on its standard output: "ok" once the keeper owns the clipboard, or
// "error: why". It then serves the text until another program copies, the display goes away,
// or it gets SIGTERM, SIGINT or SIGHUP.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "keeper/text_frame.h"
#include "keeper/x11_clipboard_owner.h"

namespace {

// Above the longest text the program can copy (Ctrl+C in the entry list copies a whole entry,
// and a list file of up to 128 MB grows by half in UTF-8); guards against being fed something
// that is not Zembrel.
constexpr std::size_t maxInput = std::size_t{256} << 20;

// Reads exactly size bytes; false (errno set) when the input fails or ends before them.
bool readExactly(int fd, char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errno = n == 0 ? EPIPE : errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The text of the one frame on fd (see text_frame.h), read straight into a string of its size:
// the keeper holds the text once, from here to the end. Nothing when the input is not exactly
// one frame (errno EFBIG for one too large, EPIPE for one cut short).
std::optional<std::string> readFrame(int fd)
{
    // The length line, a byte at a time, so that nothing of the text is read into it.
    std::string header;
    char c = 0;
    while (header.size() < zembrel::keeper::maxFrameHeader) {
        if (!readExactly(fd, &c, 1))
            return std::nullopt;
        if (c == '\n')
            break;
        header.push_back(c);
    }
    const auto size = zembrel::keeper::frameLength(header);
    errno = EPIPE;
    if (c != '\n' || !size)
        return std::nullopt;
    if (*size > maxInput) {
        errno = EFBIG;
        return std::nullopt;
    }
    std::string text(*size, '\0');
    if (!readExactly(fd, text.data(), text.size()))
        return std::nullopt;
    // Nothing may follow the frame.
    errno = EPIPE;
    const ssize_t more = read(fd, &c, 1);
    if (more != 0)
        return std::nullopt;
    return text;
}

void say(const std::string& line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, text.data(), text.size());
}

// Standard input or output from here on reads or writes nothing: the keeper holds no pipe of
// the program, and no descriptor of a file.
void detach(int fd)
{
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, fd);
        close(null);
    }
}

int fail(const std::string& why)
{
    say("error: " + why);
    std::fprintf(stderr, "zembrel-clipboard-keeper: %s\n", why.c_str());
    return 1;
}

// The window named by --take-from, in any base strtoul reads ("0x1a00003" or decimal).
std::optional<xcb_window_t> takeFromArgument(int argc, char* argv[], bool& ok)
{
    ok = true;
    if (argc == 1)
        return std::nullopt;
    if (argc == 3 && std::strcmp(argv[1], "--take-from") == 0) {
        char* end = nullptr;
        errno = 0;
        const unsigned long window = std::strtoul(argv[2], &end, 0);
        if (errno == 0 && end != argv[2] && *end == '\0' && window != 0 && window <= 0xFFFFFFFFul)
            return static_cast<xcb_window_t>(window);
    }
    ok = false;
    return std::nullopt;
}

// SIGTERM, SIGINT and SIGHUP end the keeper with status 0, at once, whatever it is doing: a
// thread of their own waits for them. The serving thread may be held inside libxcb for as long
// as another client grabs the server (waiting to write a piece of a large text, or for a
// reply), where no poll of the keeper's own could see them. Nothing needs tidying at the end:
// the server gives up the selection with the connection.
bool watchStopSignals()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);
    // Blocked in every thread, the watcher's included (it inherits the mask), so that only
    // its sigwait takes them.
    if (pthread_sigmask(SIG_BLOCK, &stop, nullptr) != 0)
        return false;
    try {
        std::thread([stop] {
            int number = 0;
            while (sigwait(&stop, &number) != 0) {
            }
            _exit(0);
        }).detach();
    } catch (const std::system_error&) {
        // Blocked with nothing to take them, those signals could never end the keeper.
        pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    bool argumentsOk = false;
    const auto takeFrom = takeFromArgument(argc, argv, argumentsOk);
    if (!argumentsOk)
        return fail("usage: zembrel-clipboard-keeper [--take-from WINDOW]");
    // A display that goes away must end the keeper through an error, not through SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // Nothing of the caller's working folder stays busy (it may be on a medium to unmount).
    if (chdir("/") != 0)
        return fail("cannot change to the root folder");

    auto text = readFrame(STDIN_FILENO);
    if (!text) {
        if (errno == EFBIG)
            return fail("the text is larger than 256 MiB");
        return fail(errno == EPIPE ? "the text on standard input is incomplete"
                                   : "cannot read the text from standard input");
    }
    detach(STDIN_FILENO);

    try {
        zembrel::keeper::X11ClipboardOwner owner{std::move(*text), takeFrom};
        // Until the keeper owns the clipboard, a signal ends it at once; from now on it ends
        // it as promptly, and with status 0.
        if (!watchStopSignals())
            return fail("cannot watch for the signals that end it");
        say("ok");
        detach(STDOUT_FILENO);
        owner.serve();
    } catch (const zembrel::keeper::KeeperError& error) {
        return fail(error.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return 0;
}
