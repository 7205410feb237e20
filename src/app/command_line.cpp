/*
 * Decides from the arguments whether to open a window, print help or version, or report a mistake,
 * and supplies the texts and exit status for those outcomes. parseCommandLine scans the arguments
 * twice: first for help and version, then in order for the folder, --lists and toolkit options. It
 * prints nothing itself; a mistake comes back as a result whose error usageMessage turns into the
 * line to show.
 */
#include "app/command_line.h"

#include <algorithm>

namespace zembrel::app {

namespace {

bool contains(std::span<const std::u16string_view> names, std::u16string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::u16string quoted(std::u16string_view argument)
{
    return u"'" + std::u16string(argument) + u"'";
}

CommandLine usage(std::u16string error)
{
    // Starts from a fresh result, so a folder or --lists read before the mistake isn't carried
    // along.
    CommandLine line;
    line.action = CommandLine::Action::Usage;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::u16string>& arguments, const ToolkitOptions& toolkit)
{
    // --help and --version answer whatever else the line holds, as tools do.
    for (const auto& argument : arguments) {
        // What follows "--" is a folder name, so "-- --help" opens a folder called --help.
        if (argument == u"--")
            break;
        if (argument == u"--help" || argument == u"-h") {
            CommandLine line;
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == u"--version") {
            CommandLine line;
            line.action = CommandLine::Action::Version;
            return line;
        }
    }

    CommandLine line;
    bool optionsEnd = false;
    bool folderGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string_view argument = arguments[i];
        if (!optionsEnd && argument == u"--") {
            optionsEnd = true;
            continue;
        }
        // A lone "-" is too short to be an option and is taken as a folder name.
        if (!optionsEnd && argument.size() > 1 && argument.front() == u'-') {
            if (argument == u"--lists") {
                line.start = CommandLine::Start::UserLists;
                continue;
            }
            // The toolkit reads "--name" as "-name".
            std::u16string_view name = argument.starts_with(u"--") ? argument.substr(1) : argument;
            const auto equals = name.find(u'=');
            // "--platform=xcb" becomes "-platform=xcb", and the part before the equals sign is
            // looked up. The value is in the same argument, so nothing more is skipped.
            if (equals != std::u16string_view::npos && contains(toolkit.withValue, name.substr(0, equals)))
                continue;
            if (contains(toolkit.withValue, name)) {
                // If the value is missing at the end of the line, the index just passes the end
                // and the loop stops.
                ++i; // its value, whatever it looks like
                continue;
            }
            if (contains(toolkit.flags, name))
                continue;
            // Refused rather than taken as a folder; a folder whose name starts with a dash needs
            // "--" before it.
            return usage(u"unknown option " + quoted(argument));
        }
        // Checked with a flag of its own, since start isn't set to Folder until the loop is over.
        if (folderGiven)
            return usage(u"one folder at most: " + quoted(line.folder) + u" and " + quoted(argument));
        if (argument.empty())
            return usage(u"the folder is an empty name");
        folderGiven = true;
        line.folder = argument;
    }
    // Tested after the loop so that the order of --lists and the folder makes no difference.
    if (folderGiven && line.start == CommandLine::Start::UserLists)
        return usage(u"--lists opens the lists folder: give it no folder as well");
    if (folderGiven)
        line.start = CommandLine::Start::Folder;
    return line;
}

int exitStatus(CommandLine::Action action)
{
    // Open also gives 0 here, though it isn't an ending of this kind.
    return action == CommandLine::Action::Usage ? 2 : 0;
}

std::u16string helpText()
{
    return u"Usage: zembrel [OPTION]... [FOLDER]\n"
           u"Pick a line out of a list file (*.txt) and copy it to the clipboard.\n"
           u"\n"
           u"Zembrel opens on FOLDER, or on its current folder when none is given.\n"
           u"\n"
           u"  --lists      open on your own lists folder, made with copies of the\n"
           u"               sample lists the first time (what the menu entry runs)\n"
           u"  -h, --help   show this help and end\n"
           u"  --version    show the version and end\n"
           u"\n"
           u"Exit status: 0 when it ended normally, 1 when it could not start (a folder\n"
           u"that cannot be opened, no display), 2 for a mistake in the arguments.\n";
}

std::u16string versionText(std::u16string_view version)
{
    return u"Zembrel " + std::u16string(version) + u"\n"
           u"Copyright (c) 2026 Zembrel developers\n"
           u"MIT licence: free to use, change and pass on, with no warranty.\n";
}

std::u16string usageMessage(const CommandLine& line)
{
    // The error holds only what is wrong; the program's name is put in front here, and no newline
    // is added.
    return u"zembrel: " + line.error + u" (zembrel --help lists the options)";
}

} // namespace zembrel::app
