#pragma once

#include <cstddef>
#include <functional>

#include "platform/window.h"

namespace zembrel::platform {

// What each control keeps to tell the shared code of the user's actions. Until the window is
// shown there is no sink, and the controls' own start-up raises nothing.
class EventSource {
public:
    explicit EventSource(std::size_t control) : control_(control) {}

    void connectSink(EventSink& sink) { sink_ = &sink; }

protected:
    void raise(ControlEvent event) const
    {
        if (sink_ != nullptr)
            sink_->raise(control_, event);
    }
    void guard(const std::function<void()>& action) const
    {
        if (sink_ != nullptr)
            sink_->guard(control_, action);
    }

private:
    std::size_t control_;
    EventSink* sink_ = nullptr;
};

} // namespace zembrel::platform
