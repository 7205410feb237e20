#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks of the program, read the way command-line tools read theirs.
namespace zembrel::app {

// The toolkit's own options, named with one dash as its documentation does ("-platform"); the
// toolkit takes them out of the arguments itself, so the program only steps over them.
struct ToolkitOptions {
    std::span<const std::u16string_view> withValue; // also given as "-name=value"
    std::span<const std::u16string_view> flags;
};

struct CommandLine {
    enum class Action { Open, Help, Version, Usage };
    enum class Start { CurrentFolder, Folder, UserLists };

    Action action = Action::Open;
    Start start = Start::CurrentFolder;
    std::u16string folder; // Start::Folder: as it was given, full or relative
    std::u16string error;  // Action::Usage: what is wrong, one line without the program's name
};

// Reads the arguments that follow the program's name: at most one FOLDER, --lists, --help (-h),
// --version, the toolkit's options with one dash or two, and "--" before a folder whose name
// starts with a dash. The first of --help and --version wins over everything else; any other
// mistake is Action::Usage.
CommandLine parseCommandLine(const std::vector<std::u16string>& arguments, const ToolkitOptions& toolkit = {});

// The exit status of a program that ends with action instead of opening its window: 0 for help
// and version, 2 for a mistake in the arguments.
int exitStatus(CommandLine::Action action);

// What --help prints.
std::u16string helpText();
// What --version prints: name, version, copyright and licence.
std::u16string versionText(std::u16string_view version);
// The one line a usage error is told in: the program's name, what is wrong, where help is.
std::u16string usageMessage(const CommandLine& line);

} // namespace zembrel::app
