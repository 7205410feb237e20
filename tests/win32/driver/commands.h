#pragma once

#include <string>
#include <vector>

// The driver's subcommands: each is one step of a scenario, done against the running program
// and checked, with its outcome printed.
namespace zembrel::win32_driver {

using Args = std::vector<std::wstring>;

struct Command {
    const wchar_t* name;
    const wchar_t* usage;
    std::size_t minArgs;
    std::size_t maxArgs;
    void (*run)(const Args& args);
};

// Every subcommand, for main() to pick from.
const std::vector<Command>& commands();

} // namespace zembrel::win32_driver
