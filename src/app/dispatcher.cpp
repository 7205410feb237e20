#include "app/dispatcher.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace zembrel::app {

namespace {

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// Marks a report as open for as long as it lives.
class Reporting {
public:
    explicit Reporting(bool& reporting) : reporting_(reporting) { reporting_ = true; }
    ~Reporting() { reporting_ = false; }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;

private:
    bool& reporting_;
};

} // namespace

Dispatcher::Dispatcher(ui::Form1& form, const EventTable& table) : form_(form), table_(table) {}

void Dispatcher::raise(std::size_t control, platform::ControlEvent event)
{
    for (const auto& binding : table_.bindings) {
        if (binding.control != control || binding.event != event)
            continue;
        // While a report is open no handler runs: the report is about the state it left.
        if (reporting_) {
            if (binding.whileReporting == WhileReporting::Deferred)
                deferred_ = &binding;
            return;
        }
        run([&] { binding.handler(form_); }, binding.subject, binding.recovery);
        return;
    }
}

void Dispatcher::guard(std::size_t control, const std::function<void()>& action)
{
    if (!reporting_)
        run(action, nullptr, guardedRecovery(control));
}

void Dispatcher::run(const std::function<void()>& action, Subject subject, const Recovery& recovery)
{
    // A nested event (the folder list's path written by the drive handler) lets its failure
    // leave the outer handler too, as if the two were one.
    if (depth_ > 0) {
        DepthGuard nested(depth_);
        action();
        return;
    }
    try {
        DepthGuard outermost(depth_);
        action();
        return;
    } catch (const platform::Failure& failure) {
        const Reporting reporting(reporting_);
        if (failure.subject().empty()) {
            const auto named = subjectOf(subject);
            form_.system.report(platform::Failure(failure.number(), failure.description(), named));
        } else {
            form_.system.report(failure);
        }
    } catch (const std::bad_alloc&) {
        const Reporting reporting(reporting_);
        outOfMemory(subject, recovery);
    } catch (const std::length_error&) {
        // A string or vector asked to outgrow what it can ever hold (a line of a list file too
        // long for the address space): to the user that is memory running out too.
        const Reporting reporting(reporting_);
        outOfMemory(subject, recovery);
    }
    if (recovery.afterFailure != nullptr)
        recovery.afterFailure(form_);
    if (const Binding* deferred = std::exchange(deferred_, nullptr))
        run([&] { deferred->handler(form_); }, deferred->subject, deferred->recovery);
}

std::u16string Dispatcher::subjectOf(Subject subject)
{
    if (subject == nullptr)
        return {};
    try {
        return subject(form_);
    } catch (...) {
        return {}; // the report goes out all the same
    }
}

void Dispatcher::outOfMemory(Subject subject, const Recovery& recovery)
{
    if (recovery.freeMemory != nullptr)
        recovery.freeMemory(form_);
    form_.system.reportOutOfMemory(subjectOf(subject));
}

const Recovery& Dispatcher::guardedRecovery(std::size_t control) const
{
    for (const auto& binding : table_.bindings) {
        if (binding.control == control)
            return binding.recovery;
    }
    return table_.guarded;
}

} // namespace zembrel::app
