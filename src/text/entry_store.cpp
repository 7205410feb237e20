#include "text/entry_store.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zembrel::text {

namespace {

// Large enough that a block's tail wasted by an entry that does not fit is negligible, small
// enough that a short list costs little.
constexpr std::size_t kBlockUnits = std::size_t{1} << 20;
constexpr std::size_t kMaxField = std::numeric_limits<std::uint32_t>::max();

} // namespace

void EntryStore::clear() noexcept
{
    std::deque<Entry>().swap(entries_);
    std::vector<Block>().swap(blocks_);
}

void EntryStore::append(std::u16string_view text)
{
    if (text.size() > kMaxField || blocks_.size() >= kMaxField)
        throw std::length_error("entry too long");
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < text.size()) {
        const auto capacity = std::max(kBlockUnits, text.size());
        // Uninitialised on purpose: untouched pages of the last block cost no memory.
        blocks_.push_back(Block{std::make_unique_for_overwrite<char16_t[]>(capacity), capacity, 0});
    }
    auto& block = blocks_.back();
    std::copy(text.begin(), text.end(), block.units.get() + block.used);
    entries_.push_back(Entry{static_cast<std::uint32_t>(blocks_.size() - 1),
                             static_cast<std::uint32_t>(block.used),
                             static_cast<std::uint32_t>(text.size())});
    block.used += text.size();
}

std::u16string_view EntryStore::at(std::size_t index) const noexcept
{
    const auto& entry = entries_[index];
    return {blocks_[entry.block].units.get() + entry.offset, entry.length};
}

} // namespace zembrel::text
