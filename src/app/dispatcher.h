#pragma once

#include <span>

#include "app/event_table.h"
#include "platform/window.h"
#include "ui/form1.h"

namespace zembrel::app {

// Routes the window's events to the handlers. Handlers catch nothing: the outermost event
// reports any failure and returns to the event loop, so one vanished file never costs the user
// the window or the text in the entry box.
class Dispatcher final : public platform::EventSink {
public:
    Dispatcher(ui::Form1& form, std::span<const Binding> table);

    void raise(std::size_t control, platform::ControlEvent event) override;
    void guard(std::size_t control, const std::function<void()>& action) override;

private:
    void run(std::size_t control, const std::function<void()>& action, Subject subject);
    // What subject names, or nothing where there is none or it cannot be had.
    std::u16string subjectOf(Subject subject);
    void outOfMemory(Subject subject);
    void recover(std::size_t control);

    ui::Form1& form_;
    std::span<const Binding> table_;
    int depth_ = 0;
    // A report is open; 終了 was pressed while it was.
    bool reporting_ = false;
    bool endAfterReport_ = false;
};

} // namespace zembrel::app
