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

// What follows a failed handler, besides the report.
struct Recovery {
    // Gives back what memory it can before memory running out is reported, so that the report,
    // and everything after, has memory.
    Handler freeMemory = nullptr;
    // Puts the controls back in step once any failure has been reported.
    Handler afterFailure = nullptr;
};

// What becomes of the event when it comes while a report is open.
enum class WhileReporting {
    Dropped,  // it never runs
    Deferred, // it runs once the report and the handler behind it are done
};

struct Binding {
    std::size_t control;
    platform::ControlEvent event;
    Handler handler;
    Subject subject = nullptr;
    Recovery recovery = {};
    WhileReporting whileReporting = WhileReporting::Dropped;
};

struct EventTable {
    std::span<const Binding> bindings;
    // For an action a control guards of its own (a path typed into the folder list).
    Recovery guarded = {};
};

// The six events the program answers; every other event of the window goes unanswered.
EventTable eventTable();

} // namespace zembrel::app
