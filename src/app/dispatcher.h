#pragma once

#include "app/event_table.h"
#include "platform/window.h"
#include "ui/form1.h"

namespace zembrel::app {

// Routes the window's events to the handlers its table binds them to. Handlers catch nothing:
// the outermost event reports any failure and returns to the event loop, so one vanished file
// never costs the user the window or the text in the entry box. What else follows a failure, and
// what becomes of an event that comes while a report is open, each binding says.
class Dispatcher final : public platform::EventSink {
public:
    Dispatcher(ui::Form1& form, const EventTable& table);

    void raise(std::size_t control, platform::ControlEvent event) override;
    void guard(std::size_t control, const std::function<void()>& action) override;

private:
    void run(const std::function<void()>& action, Subject subject, const Recovery& recovery);
    // What subject names, or nothing where there is none or it cannot be had.
    std::u16string subjectOf(Subject subject);
    void outOfMemory(Subject subject, const Recovery& recovery);
    // What follows a failure of an action control guards: its binding's, else the table's.
    const Recovery& guardedRecovery(std::size_t control) const;

    ui::Form1& form_;
    EventTable table_;
    int depth_ = 0;
    // A report is open; the deferred binding whose event came while it was.
    bool reporting_ = false;
    const Binding* deferred_ = nullptr;
};

} // namespace zembrel::app
