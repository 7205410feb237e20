#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace zembrel::text {

// The entries of a list, packed: the text of many entries shares large blocks and each entry
// costs a small fixed record, so a million entries take little more than their text. Blocks
// never move, so growing causes no copy and no peak of twice the size.
class EntryStore {
public:
    // Frees every block.
    void clear() noexcept;
    // Throws std::bad_alloc when memory runs out, std::length_error for an entry too long to hold.
    void append(std::u16string_view text);

    std::size_t size() const noexcept { return entries_.size(); }
    // Valid until the next clear(); index < size().
    std::u16string_view at(std::size_t index) const noexcept;

private:
    struct Block {
        std::unique_ptr<char16_t[]> units;
        std::size_t capacity;
        std::size_t used;
    };
    struct Entry {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::vector<Block> blocks_;
    std::deque<Entry> entries_;
};

} // namespace zembrel::text
