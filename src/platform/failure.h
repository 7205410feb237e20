#pragma once

#include <stdexcept>
#include <string>

namespace zembrel::platform {

// A failed operation, as the user is told of it: the system's error number, a sentence saying
// what went wrong (Japanese, ending with the system's own text where it has one), and the path
// or drive it concerned (empty where there is none).
class Failure : public std::runtime_error {
public:
    Failure(long number, std::u16string description, std::u16string subject = {});

    long number() const noexcept { return number_; }
    const std::u16string& description() const noexcept { return description_; }
    const std::u16string& subject() const noexcept { return subject_; }

private:
    long number_;
    std::u16string description_;
    std::u16string subject_;
};

} // namespace zembrel::platform
