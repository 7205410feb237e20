#pragma once

#include <cstddef>

#include "platform/controls.h"
#include "platform/system.h"
#include "platform/window.h"

namespace zembrel::ui {

// Layout positions of the controls, which are also their tab order.
namespace control {
inline constexpr std::size_t Drive1 = 0;
inline constexpr std::size_t Dir1 = 1;
inline constexpr std::size_t File1 = 2;
inline constexpr std::size_t List1 = 3;
inline constexpr std::size_t Text1 = 4;
inline constexpr std::size_t Command1 = 5;
inline constexpr std::size_t Command2 = 6;
} // namespace control

// The fixed layout of the main window; the window is never laid out again.
const platform::WindowLayout& form1Layout();

// The main window as the handlers see it: its controls by name, and the system around it.
struct Form1 {
    platform::DriveList& Drive1;
    platform::FolderList& Dir1;
    platform::FileList& File1;
    platform::EntryList& List1;
    platform::EntryBox& Text1;
    platform::System& system;
};

Form1 bindForm1(platform::Window& window, platform::System& system);

} // namespace zembrel::ui
