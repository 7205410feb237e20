#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/dispatcher.h"
#include "platform/platform.h"
#include "ui/form1.h"

namespace zembrel::app {

// The started program: its window shown with every event bound. Lives until the program ends.
class Application {
public:
    // Opens on folder (a full path) or, without one, on the current folder. Throws Failure where
    // folder cannot be opened, and shows no window then.
    explicit Application(platform::Platform& platform, const std::optional<std::u16string>& folder = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Window& window() { return *window_; }
    ui::Form1& form() { return form_; }

private:
    std::unique_ptr<platform::Window> window_;
    ui::Form1 form_;
    Dispatcher dispatcher_;
};

// The folder the command line opens on: none for the current folder, else a full path; the
// user's lists folder is made where it is missing. Throws Failure.
std::optional<std::u16string> startFolder(const CommandLine& commandLine, platform::System& system);

// Starts the program where the command line asks and runs it until it ends; the exit status. A
// start that fails (the folder cannot be opened or made, no window) is told through
// System::reportAtStart and ends with status 1.
int run(platform::Platform& platform, const CommandLine& commandLine = {});

} // namespace zembrel::app
