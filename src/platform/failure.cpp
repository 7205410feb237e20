/*
 * Moves the texts into the exception; what() gives only a fixed type name, so reports are built
 * from description().
 */
#include "platform/failure.h"

#include <utility>

namespace zembrel::platform {

Failure::Failure(long number, std::u16string description, std::u16string subject)
    : std::runtime_error("zembrel::platform::Failure"),
      number_(number),
      description_(std::move(description)),
      subject_(std::move(subject))
{
}

} // namespace zembrel::platform
