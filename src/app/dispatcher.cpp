#include "app/dispatcher.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "picker/navigation.h"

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

Dispatcher::Dispatcher(ui::Form1& form, std::span<const Binding> table) : form_(form), table_(table) {}

void Dispatcher::raise(std::size_t control, platform::ControlEvent event)
{
    for (const auto& binding : table_) {
        if (binding.control != control || binding.event != event)
            continue;
        // While a report is open nothing else runs; but 終了 pressed then is not lost: the
        // program ends once the report and the handler behind it are done.
        if (reporting_) {
            if (binding.handler == &onCommand2Pressed)
                endAfterReport_ = true;
            return;
        }
        run(control, [&] { binding.handler(form_); }, binding.subject);
        return;
    }
}

void Dispatcher::guard(std::size_t control, const std::function<void()>& action)
{
    if (!reporting_)
        run(control, action, nullptr);
}

void Dispatcher::run(std::size_t control, const std::function<void()>& action, Subject subject)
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
        outOfMemory(subject);
    } catch (const std::length_error&) {
        // A string or vector asked to outgrow what it can ever hold (a line of a list file too
        // long for the address space): to the user that is memory running out too.
        const Reporting reporting(reporting_);
        outOfMemory(subject);
    }
    recover(control);
    if (std::exchange(endAfterReport_, false))
        form_.system.end();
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

void Dispatcher::outOfMemory(Subject subject)
{
    // What ran out was nearly always a list file too large: whatever the list still holds goes,
    // so that reporting, and everything after, has memory.
    form_.List1.clear();
    form_.system.reportOutOfMemory(subjectOf(subject));
}

void Dispatcher::recover(std::size_t control)
{
    // A failure in moving about most often means that a file or folder listed before is gone:
    // once the report is read, the lists show what is there now.
    if (control == ui::control::Drive1 || control == ui::control::Dir1 || control == ui::control::File1)
        picker::showWhatIsThere(form_);
    else
        picker::keepDriveInStep(form_);
}

} // namespace zembrel::app
