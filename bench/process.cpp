/*
 * Starts child processes and waits for them, times them or collects their output. The timing and
 * capture functions share spawn and waitForSuccess; the two that need the child's text go through
 * runWithPipe, which starts the clock, spawns, drains the pipe and only then reaps. startProcess
 * and stopProcess are a separate pair for a child that runs on while the caller works, so its pid
 * must reach stopProcess to be reaped.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "stats.h"

extern char** environ;

namespace zembrel::bench {

namespace {

[[noreturn]] void fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Owns one descriptor; -1 means none, so reset can be called early and the destructor then does
// nothing.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

pid_t spawn(const std::vector<std::string>& argv, FileActions& actions, char* const* environment = environ)
{
    std::vector<char*> pointers;
    for (const auto& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str())); // posix_spawn's signature only
    pointers.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, hence the separate error
    // argument of fail.
    const int error = posix_spawnp(&pid, argv.front().c_str(), actions.get(), nullptr, pointers.data(), environment);
    if (error != 0)
        fail("cannot start " + argv.front(), error);
    return pid;
}

void waitForSuccess(pid_t pid, const std::string& name)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR)
            fail("waitpid " + name, errno);
    }
    // Without WUNTRACED, waitpid reports only ended children, so one that did not exit was killed
    // by a signal.
    if (!WIFEXITED(status))
        throw std::runtime_error(name + " ended by signal " + std::to_string(WTERMSIG(status)));
    if (WEXITSTATUS(status) != 0)
        throw std::runtime_error(name + " exited with status " + std::to_string(WEXITSTATUS(status)));
}

// Reads the child's output until the end, noting when line first appears.
struct Reading {
    std::string output;
    std::optional<Clock::time_point> lineSeen;
};

Reading readAll(int fd, std::string_view line)
{
    Reading reading;
    std::array<char, 4096> chunk{};
    // Start of the first line not yet compared; a line split between two reads stays here until
    // its newline arrives.
    std::size_t scanned = 0;
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail("read from child", errno);
        }
        // Taken before the copying and scanning, so that their cost stays out of the measured
        // time.
        const auto now = Clock::now();
        reading.output.append(chunk.data(), static_cast<std::size_t>(count));
        // Looking for "ready": after a read of "log\nrea", "log" is compared and scanned becomes
        // 4; "dy\n" then completes the line, which gets the time of that second read. A last line
        // without a newline never matches, and an empty line argument turns the search off.
        while (!reading.lineSeen && !line.empty()) {
            const auto end = reading.output.find('\n', scanned);
            if (end == std::string::npos)
                break;
            if (std::string_view(reading.output).substr(scanned, end - scanned) == line)
                reading.lineSeen = now;
            scanned = end + 1;
        }
    }
    return reading;
}

struct PipeRun {
    Clock::time_point start;
    Reading reading;
};

PipeRun runWithPipe(const std::vector<std::string>& argv, std::string_view line)
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) == -1)
        fail("pipe", errno);
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    FileActions actions;
    // dup2 clears close-on-exec on the copy: only the child's stdout stays open in it.
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    PipeRun run;
    run.start = Clock::now();
    const pid_t pid = spawn(argv, actions);
    writeEnd.reset(); // so that the read ends when the child does
    // Draining comes before waiting: a child that fills the pipe would block in its write and
    // never exit.
    run.reading = readAll(readEnd.get(), line);
    waitForSuccess(pid, argv.front());
    return run;
}

} // namespace

int startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& assignments, int passFd)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        bool replaced = false;
        // Both sides keep the '=', so DISPLAY=:1 is replaced by DISPLAY=:99 but DISPLAY_X=1 is
        // not.
        for (const auto& assignment : assignments)
            replaced = replaced || entry.substr(0, entry.find('=') + 1) == assignment.substr(0, assignment.find('=') + 1);
        if (!replaced)
            variables.emplace_back(entry);
    }
    variables.insert(variables.end(), assignments.begin(), assignments.end());
    std::vector<char*> pointers;
    // The pointers refer into variables, which must not change from here until spawn returns.
    for (auto& variable : variables)
        pointers.push_back(variable.data());
    pointers.push_back(nullptr);

    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (passFd != -1)
        posix_spawn_file_actions_adddup2(actions.get(), passFd, 3);
    return spawn(argv, actions, pointers.data());
}

void stopProcess(int pid)
{
    ::kill(pid, SIGTERM);
    // 500 polls 10 ms apart give the child about 5 seconds to end by itself.
    for (int wait = 0; wait < 500; ++wait) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // An error other than EINTR, such as ECHILD, means there is no child left to wait for.
        if (done == pid || (done == -1 && errno != EINTR))
            return;
        ::usleep(10'000);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
}

double timeCommand(const std::vector<std::string>& argv)
{
    FileActions actions;
    // As the shell's "> /dev/null" would, without timing a shell.
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    const pid_t pid = spawn(argv, actions);
    waitForSuccess(pid, argv.front());
    return millisecondsSince(start);
}

// The child is still read to its end and must exit with 0, even once the line has been seen.
double timeUntilLine(const std::vector<std::string>& argv, std::string_view line)
{
    const auto run = runWithPipe(argv, line);
    if (!run.reading.lineSeen)
        throw std::runtime_error(argv.front() + " never wrote \"" + std::string(line) + "\"");
    return std::chrono::duration<double, std::milli>(*run.reading.lineSeen - run.start).count();
}

// An empty line makes readAll skip the search and just collect.
std::string captureOutput(const std::vector<std::string>& argv)
{
    return runWithPipe(argv, {}).reading.output;
}

} // namespace zembrel::bench
