#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// Starting a process that is to outlive the program: by posix_spawn (safe in a caller that runs
// several threads), in a session of its own with no terminal, in the root folder, with none of
// the caller's descriptors.
namespace zembrel::platform::posix {

// How the started program says it has done its part.
enum class ReadyWhen {
    FirstLine, // its first line of standard output is "ok" (anything else: the reason it failed)
    Exited,    // its first process exits with status 0, leaving a background process to serve
};

struct StartResult {
    bool ok = false;
    pid_t pid = -1;    // the started process, running on when ok with ReadyWhen::FirstLine
    std::string error; // why it failed, for the user
};

// Starts program (an absolute path) with args, writes input whole to its standard input and
// closes it, and waits at most limit for it to be ready. Its standard error is /dev/null. A
// program not ready in time is killed.
StartResult startDetached(const std::string& program, const std::vector<std::string>& args,
                          std::string_view input, ReadyWhen ready,
                          std::chrono::milliseconds limit);

} // namespace zembrel::platform::posix
