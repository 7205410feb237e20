#include "platform/posix/detached_start.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace zembrel::platform::posix {

namespace {

using Clock = std::chrono::steady_clock;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// What a posix_spawn attribute or file-action object must be: destroyed once it is done with.
template <typename T, int (*init)(T*), int (*destroy)(T*)>
class SpawnObject {
public:
    SpawnObject() { ok_ = init(&object_) == 0; }
    ~SpawnObject()
    {
        if (ok_)
            destroy(&object_);
    }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    bool ok() const { return ok_; }
    T* get() { return &object_; }

private:
    T object_;
    bool ok_ = false;
};

using SpawnAttributes =
    SpawnObject<posix_spawnattr_t, &posix_spawnattr_init, &posix_spawnattr_destroy>;
using SpawnActions = SpawnObject<posix_spawn_file_actions_t, &posix_spawn_file_actions_init,
                                 &posix_spawn_file_actions_destroy>;

// The child: in a session of its own, with every signal at its default and none blocked (an
// ignored signal stays ignored across exec, and the caller may ignore SIGPIPE or others).
int setUpAttributes(posix_spawnattr_t* attributes)
{
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    if (const int error = posix_spawnattr_setsigmask(attributes, &none))
        return error;
    if (const int error = posix_spawnattr_setsigdefault(attributes, &all))
        return error;
    const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    return posix_spawnattr_setflags(attributes, flags);
}

// The child's standard input, output and error are the three given, it runs in the root folder
// (holding no mount busy), and it has no other descriptor of the caller's, inheritable or not.
int setUpFileActions(posix_spawn_file_actions_t* actions, int input, int output, int null)
{
    if (const int error = posix_spawn_file_actions_adddup2(actions, input, STDIN_FILENO))
        return error;
    if (const int error = posix_spawn_file_actions_adddup2(actions, output, STDOUT_FILENO))
        return error;
    if (const int error = posix_spawn_file_actions_adddup2(actions, null, STDERR_FILENO))
        return error;
    if (const int error = posix_spawn_file_actions_addchdir_np(actions, "/"))
        return error;
    return posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);
}

// Writes all of data to a non-blocking pipe before the deadline. A reader that is gone makes
// EPIPE; SIGPIPE is held back on this thread meanwhile and dropped afterwards.
bool writeAll(int fd, std::string_view data, Clock::time_point deadline)
{
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool ok = true;
    bool broken = false;
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, msUntil(deadline)) > 0)
                continue;
        }
        broken = n < 0 && errno == EPIPE;
        ok = false;
        break;
    }
    if (broken && !sigismember(&previous, SIGPIPE)) {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

// The first line the child writes, without its newline; empty if it writes none in time.
std::string readLine(int fd, Clock::time_point deadline, bool& timedOut)
{
    std::string line;
    timedOut = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, msUntil(deadline));
        if (ready == 0) {
            timedOut = true;
            return line;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[256];
        const ssize_t n = ready < 0 ? -1 : read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return line;
        line.append(buffer, static_cast<std::size_t>(n));
        if (const auto newline = line.find('\n'); newline != std::string::npos) {
            line.resize(newline);
            return line;
        }
    }
}

constexpr int kStillRuns = -1;
constexpr int kStatusLost = -2;

// Waits for the child's end before the deadline; its wait status, kStillRuns if it still runs,
// or kStatusLost if something else reaped it (a SIGCHLD handler).
int waitForExit(pid_t pid, Clock::time_point deadline)
{
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return kStatusLost;
        if (Clock::now() >= deadline)
            return kStillRuns;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string describeExit(int status)
{
    if (WIFEXITED(status))
        return "it ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "it was ended by signal " + std::to_string(WTERMSIG(status));
    return "it ended";
}

// A descriptor at 3 or above: one that took a free 0, 1 or 2 could be overwritten in the child by
// the dup2 of another of the three before its own.
int aboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int saved = errno;
    close(fd);
    errno = saved;
    return moved;
}

} // namespace

StartResult startDetached(const std::string& program, const std::vector<std::string>& args,
                          std::string_view input, ReadyWhen ready, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    StartResult result;
    auto systemError = [&](const char* what) {
        result.error = std::string(what) + ": " + std::strerror(errno);
        return result;
    };

    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // With SIGCHLD ignored (as whoever started the program may have left it) the system reaps
    // children itself and their exit status is lost; it is needed below.
    struct sigaction child {};
    if (sigaction(SIGCHLD, nullptr, &child) == 0 && child.sa_handler == SIG_IGN) {
        child.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &child, nullptr);
    }

    int inPipe[2], outPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0)
        return systemError("cannot make a pipe");
    Fd inRead(aboveStandard(inPipe[0])), inWrite(inPipe[1]);
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return systemError("cannot make a pipe");
    Fd outRead(outPipe[0]), outWrite(aboveStandard(outPipe[1]));
    Fd null(aboveStandard(open("/dev/null", O_RDWR | O_CLOEXEC)));
    if (inRead.get() < 0 || outWrite.get() < 0)
        return systemError("cannot make a pipe");
    if (null.get() < 0)
        return systemError("cannot open /dev/null");

    SpawnAttributes attributes;
    SpawnActions actions;
    if (!attributes.ok() || !actions.ok())
        return systemError("cannot start a process");
    if (int error = setUpAttributes(attributes.get()); error != 0) {
        errno = error;
        return systemError("cannot start a process");
    }
    if (int error = setUpFileActions(actions.get(), inRead.get(), outWrite.get(), null.get());
        error != 0) {
        errno = error;
        return systemError("cannot start a process");
    }
    pid_t pid = -1;
    // glibc's posix_spawn reports a failed exec (or a failed step before it) as its own error,
    // having reaped the child.
    if (const int error =
            posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
        error != 0) {
        result.error = "cannot run it (exec failed, errno " + std::to_string(error) + ")";
        return result;
    }

    result.pid = pid;
    inRead.reset();
    outWrite.reset();
    null.reset();
    fcntl(inWrite.get(), F_SETFL, O_NONBLOCK);
    const bool written = writeAll(inWrite.get(), input, deadline);
    inWrite.reset();

    bool timedOut = false;
    std::string line;
    int status = kStillRuns;
    if (ready == ReadyWhen::FirstLine) {
        line = readLine(outRead.get(), deadline, timedOut);
        if (!timedOut && line == "ok" && written) {
            result.ok = true;
            return result;
        }
    } else {
        status = waitForExit(pid, deadline);
        timedOut = status == kStillRuns;
        if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && written) {
            result.ok = true;
            return result;
        }
        if (!timedOut) {
            bool nothingWaiting = false;
            line = readLine(outRead.get(), Clock::now(), nothingWaiting);
        }
    }

    // Failed: the child is not left behind, whatever state it is in.
    if (status == kStillRuns) {
        kill(pid, SIGKILL);
        status = waitForExit(pid, Clock::now() + std::chrono::milliseconds(500));
    }
    if (timedOut)
        result.error = "it did not answer within " + std::to_string(limit.count()) + " ms";
    else if (line.starts_with("error: "))
        result.error = line.substr(7);
    else if (!line.empty())
        result.error = line;
    else if (status == kStatusLost)
        result.error = "its exit status was lost, so it may not serve the text";
    else if (status != kStillRuns)
        result.error = describeExit(status);
    else
        result.error = "it gave no answer";
    return result;
}

} // namespace zembrel::platform::posix
