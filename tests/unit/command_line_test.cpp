/*
 * Checks how an argument list becomes an action, a starting place and an error text, and what the
 * program then prints and returns. A table drives parseCommandLine with two sample sets of toolkit
 * options, one whose members take a value and one of bare flags. Separate tests cover parsing
 * without those sets, and the exit statuses, help, version and usage texts built from the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace zembrel::app {
namespace {

using Action = CommandLine::Action;
using Start = CommandLine::Start;

// Written with one dash, though the table expects the two-dash spelling to match as well. An
// option listed here uses up the following argument unless its value is joined with '=': in
// "--platform offscreen dir" only dir is left to be the folder.
constexpr std::u16string_view kWithValue[] = {u"-platform", u"-style"};
constexpr std::u16string_view kFlags[] = {u"-reverse"};

struct Case {
    std::vector<std::u16string> arguments;
    Action action;
    Start start;
    std::u16string folder;
    std::u16string error; // part of it
};

TEST(CommandLine, Table)
{
    // A row with Action::Usage expects CurrentFolder and an empty folder even where a folder was
    // given, as in "-x dir", so a refused line leaves no half-read result behind.
    const Case cases[] = {
        {{}, Action::Open, Start::CurrentFolder, u"", u""},
        {{u"lists"}, Action::Open, Start::Folder, u"lists", u""},
        {{u"/usr/share/zembrel/samples"}, Action::Open, Start::Folder, u"/usr/share/zembrel/samples", u""},
        {{u"--lists"}, Action::Open, Start::UserLists, u"", u""},
        {{u"--help"}, Action::Help, Start::CurrentFolder, u"", u""},
        {{u"-h"}, Action::Help, Start::CurrentFolder, u"", u""},
        {{u"--version"}, Action::Version, Start::CurrentFolder, u"", u""},
        // Help answers whatever else is wrong on the line, as tools do.
        {{u"--bogus", u"--help"}, Action::Help, Start::CurrentFolder, u"", u""},
        {{u"a", u"b", u"--version"}, Action::Version, Start::CurrentFolder, u"", u""},
        {{u"--", u"--help"}, Action::Open, Start::Folder, u"--help", u""},
        {{u"--", u"-dash"}, Action::Open, Start::Folder, u"-dash", u""},
        {{u"-"}, Action::Open, Start::Folder, u"-", u""},
        // The toolkit's options, with one dash or two, their values stepped over.
        {{u"-platform", u"offscreen"}, Action::Open, Start::CurrentFolder, u"", u""},
        {{u"--platform", u"offscreen", u"dir"}, Action::Open, Start::Folder, u"dir", u""},
        {{u"-style=fusion", u"-reverse", u"dir"}, Action::Open, Start::Folder, u"dir", u""},
        {{u"-style", u"-reverse"}, Action::Open, Start::CurrentFolder, u"", u""},
        {{u"--lists", u"-platform", u"xcb"}, Action::Open, Start::UserLists, u"", u""},
        // Mistakes.
        {{u"--bogus"}, Action::Usage, Start::CurrentFolder, u"", u"unknown option '--bogus'"},
        {{u"-x", u"dir"}, Action::Usage, Start::CurrentFolder, u"", u"unknown option '-x'"},
        {{u"-platformx"}, Action::Usage, Start::CurrentFolder, u"", u"unknown option"},
        {{u"--reverse=1"}, Action::Usage, Start::CurrentFolder, u"", u"unknown option"},
        {{u"a", u"b"}, Action::Usage, Start::CurrentFolder, u"", u"one folder at most: 'a' and 'b'"},
        {{u"--lists", u"dir"}, Action::Usage, Start::CurrentFolder, u"", u"--lists"},
        {{u""}, Action::Usage, Start::CurrentFolder, u"", u"empty"},
    };
    for (const auto& c : cases) {
        // Brackets keep the arguments apart in a failure message: a single empty argument shows as
        // [], no arguments as nothing at all.
        std::u16string shown;
        for (const auto& argument : c.arguments)
            shown += u"[" + argument + u"]";
        // Narrowing each char16_t to a char loses nothing as long as the table's arguments stay
        // ASCII.
        SCOPED_TRACE(std::string(shown.begin(), shown.end()));
        const auto line = parseCommandLine(c.arguments, {kWithValue, kFlags});
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.start, c.start);
        EXPECT_EQ(line.folder, c.folder);
        // Empty has to be tested by itself, because find with an empty string succeeds at 0 in any
        // text and would let an unexpected error pass.
        if (c.error.empty())
            EXPECT_TRUE(line.error.empty());
        else
            EXPECT_NE(line.error.find(c.error), std::u16string::npos);
    }
}

TEST(CommandLine, WithoutToolkitOptionsTheirNamesAreUnknown)
{
    // The second parameter is left out, so the same two words that the table accepts are refused
    // here.
    const auto line = parseCommandLine({u"-platform", u"offscreen"});
    EXPECT_EQ(line.action, Action::Usage);
}

TEST(CommandLine, StatusesAndTexts)
{
    EXPECT_EQ(exitStatus(Action::Help), 0);
    EXPECT_EQ(exitStatus(Action::Version), 0);
    EXPECT_EQ(exitStatus(Action::Usage), 2);
    EXPECT_NE(helpText().find(u"--lists"), std::u16string::npos);
    // A find result of 0 means the text begins with these words, which is stricter than merely
    // containing them; the newline in the pattern also shows that nothing follows the number on
    // its line.
    EXPECT_EQ(versionText(u"1.00").find(u"Zembrel 1.00\n"), 0U);
    const auto usage = usageMessage(parseCommandLine({u"--bogus"}));
    EXPECT_EQ(usage.find(u'\n'), std::u16string::npos);
    EXPECT_EQ(usage.find(u"zembrel: unknown option '--bogus'"), 0U);
}

} // namespace
} // namespace zembrel::app
