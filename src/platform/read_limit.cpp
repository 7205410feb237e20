#include "platform/read_limit.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"

namespace zembrel::platform {

ReadLimit::ReadLimit(std::uint64_t size, long tooLargeNumber, std::u16string systemText, std::u16string path)
    : size_(size),
      sized_(size != 0),
      tooLargeNumber_(tooLargeNumber),
      systemText_(std::move(systemText)),
      path_(std::move(path))
{
    if (size_ > kMaxListFileBytes)
        refuse();
}

std::size_t ReadLimit::allowed(std::size_t wanted) const noexcept
{
    // A file without a size is read in the pieces asked for (some files under /proc take only
    // whole records) and refused once it has given more than the limit.
    if (!sized_)
        return wanted;
    return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, size_ - read_));
}

void ReadLimit::add(std::size_t count)
{
    read_ += count;
    if (!sized_ && read_ > kMaxUnsizedFileBytes)
        refuse();
}

std::size_t ReadLimit::allowedAt(std::uint64_t offset, std::size_t wanted) const noexcept
{
    // A file without a size is read in the pieces asked for, as by allowed.
    if (!sized_)
        return wanted;
    return offset >= size_ ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(wanted, size_ - offset));
}

void ReadLimit::checkAt(std::uint64_t offset, std::size_t count) const
{
    if (!sized_ && offset + count > kMaxUnsizedFileBytes)
        refuse();
}

void ReadLimit::refuse() const
{
    throwFailure(tooLargeNumber_,
                 message::fileTooLarge(sized_ ? kMaxListFileBytes : kMaxUnsizedFileBytes),
                 systemText_, path_);
}

} // namespace zembrel::platform
