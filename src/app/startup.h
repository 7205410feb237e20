#pragma once

#include <memory>

#include "app/dispatcher.h"
#include "platform/platform.h"
#include "ui/form1.h"

namespace zembrel::app {

// The started program: its window shown with every event bound. Lives until the program ends.
class Application {
public:
    explicit Application(platform::Platform& platform);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Window& window() { return *window_; }
    ui::Form1& form() { return form_; }

private:
    std::unique_ptr<platform::Window> window_;
    ui::Form1 form_;
    Dispatcher dispatcher_;
};

// Starts the program and runs it until it ends; the exit status.
int run(platform::Platform& platform);

} // namespace zembrel::app
