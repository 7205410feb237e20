#include "app/startup.h"

#include <cstdlib>

#include "app/event_table.h"
#include "app/user_lists.h"
#include "picker/navigation.h"
#include "platform/failure.h"
#include "platform/messages.h"
#include "text/utf8.h"

namespace zembrel::app {

Application::Application(platform::Platform& platform, const std::optional<std::u16string>& folder)
    : window_(platform.createWindow(ui::form1Layout())),
      form_(ui::bindForm1(*window_, platform.system())),
      dispatcher_(form_, eventTable())
{
    // A folder named on the command line is opened before the window shows: one that cannot be
    // opened is said instead of showing a window. The start folder is opened once the window
    // shows, so that one the file system holds back keeps the window waiting, not from showing.
    if (folder)
        picker::openAt(form_, *folder);
    window_->show(dispatcher_);
    if (!folder)
        picker::openAtStart(form_);
}

std::optional<std::u16string> startFolder(const CommandLine& commandLine, platform::System& system)
{
    switch (commandLine.start) {
    case CommandLine::Start::CurrentFolder:
        break;
    case CommandLine::Start::Folder:
        return system.fullPath(commandLine.folder);
    case CommandLine::Start::UserLists: {
        const ListsFolders folders{system.userListsFolder(), system.samplesFolder()};
        std::filesystem::path failedAt;
        if (const auto error = makeUserLists(folders, failedAt)) {
            std::u16string systemText;
            text::decodeUtf8(error.message(), systemText);
            platform::throwFailure(error.value(), platform::message::kCannotMakeListsFolder, systemText,
                                   system.controlPath(failedAt));
        }
        return system.controlPath(folders.user);
    }
    }
    return std::nullopt;
}

int run(platform::Platform& platform, const CommandLine& commandLine)
{
    std::optional<Application> application;
    try {
        application.emplace(platform, startFolder(commandLine, platform.system()));
    } catch (const platform::Failure& failure) {
        platform.system().reportAtStart(failure);
        return EXIT_FAILURE;
    }
    return platform.run();
}

} // namespace zembrel::app
