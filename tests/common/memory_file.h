#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"

namespace zembrel::test {

// An InputFile in memory, for the tests of what reads one. Its reads hand out at most the next
// of pieceSizes bytes each, round and round (as much as asked for where there are none), so
// every piece boundary a reader can meet is met; it tells the size it is told to (a file that
// grew or shrank since it was opened, or one that says 0 and holds data, as files under /proc
// do), else its own. Reads at an offset give all they are asked for up to the end, as the
// contract says.
class MemoryFile final : public platform::InputFile {
public:
    explicit MemoryFile(std::string bytes, std::vector<std::size_t> pieceSizes = {},
                        std::optional<std::uint64_t> told = std::nullopt)
        : bytes_(std::move(bytes)), pieceSizes_(std::move(pieceSizes)), size_(told.value_or(bytes_.size()))
    {
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t piece = pieceSizes_.empty() ? size : pieceSizes_[reads_++ % pieceSizes_.size()];
        const std::size_t count = std::min({size, piece, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::size_t readAt(char* buffer, std::size_t size, std::uint64_t offset) override
    {
        const std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
        const std::size_t count = std::min(size, bytes_.size() - from);
        std::memcpy(buffer, bytes_.data() + from, count);
        return count;
    }
    std::uint64_t size() const override { return size_; }

private:
    std::string bytes_;
    std::vector<std::size_t> pieceSizes_;
    std::uint64_t size_;
    std::size_t reads_ = 0;
    std::size_t at_ = 0;
};

} // namespace zembrel::test
