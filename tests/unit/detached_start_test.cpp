#include "platform/posix/detached_start.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zembrel::platform::posix {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs shell scripts as the started program, with a scratch folder for what they report.
class DetachedStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("zembrel-start-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        for (const pid_t pid : started_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    StartResult start(const std::string& script, std::string_view input, ReadyWhen ready,
                      std::chrono::milliseconds limit = 3000ms)
    {
        auto result = startDetached("/bin/sh", {"-c", script, "sh", dir_.string()}, input, ready, limit);
        if (result.pid > 0)
            started_.push_back(result.pid);
        return result;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path dir_;
    std::vector<pid_t> started_;
};

TEST_F(DetachedStart, GetsAllInputRunsDetachedAndHoldsNothingOfTheCaller)
{
    // More than a pipe holds, so the writing must wait for the reader.
    const std::string input(1 << 20, 'k');
    // Kept open here, and not close-on-exec: the child must still not have it.
    const int leak = dup(STDOUT_FILENO);
    const auto result = start(R"(cat > "$1/input"; echo ok; exec sleep 30)", input, ReadyWhen::FirstLine);
    close(leak);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read("input"), input);

    // Looked at once the shell has become the program that runs on.
    const fs::path proc = "/proc/" + std::to_string(result.pid);
    // The shell may still hold a descriptor of its own until it has run exec, which on a loaded
    // machine can take a while.
    for (int i = 0; i < 1000 && fs::read_symlink(proc / "exe").filename() != "sleep"; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(fs::read_symlink(proc / "exe").filename(), "sleep") << "the shell never ran exec";
    // Just after exec, sleep itself opens files for a moment (the dynamic loader its libraries,
    // setlocale the locale's): what it holds is looked at until those are closed again. A
    // descriptor of the parent's it would hold for good.
    const std::vector<std::string> standard{"0", "1", "2"};
    std::vector<std::string> fds;
    std::string held;
    for (int i = 0; i < 1000 && (i == 0 || fds != standard); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(10ms);
        fds.clear();
        held.clear();
        for (const auto& entry : fs::directory_iterator(proc / "fd")) {
            fds.push_back(entry.path().filename().string());
            std::error_code unreadable;
            held += " " + fds.back() + "=" + fs::read_symlink(entry.path(), unreadable).string();
        }
        std::sort(fds.begin(), fds.end());
    }
    EXPECT_EQ(fds, standard) << "it holds descriptors of its parent:" << held;
    EXPECT_EQ(fs::read_symlink(proc / "fd/2"), "/dev/null");
    EXPECT_EQ(fs::read_symlink(proc / "cwd"), "/");
    EXPECT_EQ(getsid(result.pid), result.pid) << "not in a session of its own";
}

TEST_F(DetachedStart, WorksWhenTheCallerHasNoStandardInputAndIgnoresChildren)
{
    // A program started with standard input closed and SIGCHLD ignored, as some launchers leave
    // it: the pipes would land on 0, and the system would reap the child out of our sight.
    const int savedInput = dup(STDIN_FILENO);
    close(STDIN_FILENO);
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &before);
    const auto firstLine = start(R"(cat > "$1/first"; echo ok; exec sleep 30)", "(^_^)", ReadyWhen::FirstLine);
    const auto exited = start(R"(cat > "$1/exited"; exit 0)", "(T_T)", ReadyWhen::Exited);
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    sigaction(SIGCHLD, &before, nullptr);

    ASSERT_TRUE(firstLine.ok) << firstLine.error;
    EXPECT_EQ(read("first"), "(^_^)");
    ASSERT_TRUE(exited.ok) << exited.error;
    EXPECT_EQ(read("exited"), "(T_T)");
}

TEST_F(DetachedStart, ReportsWhyAProgramWasNotReady)
{
    struct Case {
        const char* script;
        ReadyWhen ready;
        const char* error;
    };
    const Case cases[] = {
        {"echo 'error: cannot open the X display'", ReadyWhen::FirstLine, "cannot open the X display"},
        {"exit 3", ReadyWhen::FirstLine, "it ended with status 3"},
        {"kill -TERM $$", ReadyWhen::FirstLine, "it was ended by signal 15"},
        {"cat >/dev/null; exit 4", ReadyWhen::Exited, "it ended with status 4"},
    };
    for (const auto& c : cases) {
        const auto result = start(c.script, "text", c.ready);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.error, c.error) << c.script;
    }

    const auto missing = startDetached("/nonexistent/keeper", {}, "text", ReadyWhen::FirstLine, 3000ms);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "cannot run it (exec failed, errno 2)");
}

TEST_F(DetachedStart, ExitedMeansTheFirstProcessEndedWell)
{
    // As wl-copy does: the first process returns once its background copy serves.
    const auto result = start(R"(cat > "$1/input"; (sleep 30 &) ; exit 0)", "(^_^)", ReadyWhen::Exited);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read("input"), "(^_^)");
}

TEST_F(DetachedStart, AProgramThatNeverAnswersIsKilledInTime)
{
    for (const auto ready : {ReadyWhen::FirstLine, ReadyWhen::Exited}) {
        const auto begin = std::chrono::steady_clock::now();
        // It does not even read its input, which is larger than a pipe holds.
        const auto result = start("exec sleep 30", std::string(1 << 20, 'x'), ready, 300ms);
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "it did not answer within 300 ms");
        EXPECT_LT(took, 2s);
        EXPECT_NE(kill(result.pid, 0), 0) << "left running";
    }
}

} // namespace
} // namespace zembrel::platform::posix
