#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/window.h"
#include "ui/form1.h"

namespace zembrel::app {

using Handler = void (*)(ui::Form1&);
// What a handler works on, for a report of its failure that does not say (memory running out,
// an entry too long for the entry box): a list file, an entry.
using Subject = std::u16string (*)(ui::Form1&);

struct Binding {
    std::size_t control;
    platform::ControlEvent event;
    Handler handler;
    Subject subject = nullptr;
};

// The six events the program answers; every other event of the window goes unanswered.
std::span<const Binding> eventTable();

// Command2 pressed: the program ends at once, asking nothing.
void onCommand2Pressed(ui::Form1& form);

} // namespace zembrel::app
