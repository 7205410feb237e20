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
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "keeper/text_frame.h"
#include "keeper/x11_clipboard_owner.h"

namespace {

// Above the longest text the program can copy (Ctrl+C in the entry list copies a whole entry,
// and a list file of up to 128 MB grows by half in UTF-8); guards against being fed something
// that is not Zembrel.
constexpr std::size_t maxInput = std::size_t{256} << 20;

bool readAll(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > maxInput) {
            errno = EFBIG;
            return false;
        }
    }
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

    std::string input;
    if (!readAll(STDIN_FILENO, input))
        return fail(errno == EFBIG ? "the text is larger than 256 MiB"
                                   : "cannot read the text from standard input");
    detach(STDIN_FILENO);
    const auto text = zembrel::keeper::unframeText(input);
    if (!text)
        return fail("the text on standard input is incomplete");

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);

    try {
        zembrel::keeper::X11ClipboardOwner owner{std::string(*text), takeFrom};
        input = {};
        // Blocked only now: until the keeper owns the clipboard, a signal ends it at once.
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        const int stopFd = signalfd(-1, &stop, SFD_CLOEXEC);
        if (stopFd < 0) {
            // Blocked with nothing to read them, those signals could never end the keeper.
            sigprocmask(SIG_UNBLOCK, &stop, nullptr);
            return fail("cannot watch for the signals that end it");
        }
        say("ok");
        detach(STDOUT_FILENO);
        owner.serve(stopFd);
    } catch (const zembrel::keeper::KeeperError& error) {
        return fail(error.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return 0;
}
