#include "picker/list_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "text/utf8.h"

namespace zembrel::picker {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Room for a file whose size the system reports as 0 although it holds data, and the step by
// which a file that grows while it is read gets more.
constexpr std::size_t kMinimumRoom = std::size_t{64} << 10;

struct Contents {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// One block of the file's size and a byte more, so that the end is seen without a second block;
// a file that grew since it was opened gets a larger one. The block is left uninitialised: the
// read fills it, and zeroing 50 MB first would cost a pass of its own.
Contents readWhole(platform::InputFile& file)
{
    const std::uint64_t expected = file.size();
    if (expected >= std::numeric_limits<std::size_t>::max() / 2)
        throw std::bad_alloc();
    std::size_t capacity = std::max(static_cast<std::size_t>(expected) + 1, kMinimumRoom);
    Contents contents{std::make_unique_for_overwrite<char[]>(capacity), 0};
    for (;;) {
        if (contents.size == capacity) {
            const std::size_t larger = capacity * 2;
            auto bytes = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(bytes.get(), contents.bytes.get(), contents.size);
            contents.bytes = std::move(bytes);
            capacity = larger;
        }
        const std::size_t count = file.read(contents.bytes.get() + contents.size, capacity - contents.size);
        if (count == 0)
            return contents;
        contents.size += count;
    }
}

} // namespace

text::EntryStore readListFile(platform::InputFile& file, const platform::TextDecoder& legacy)
{
    Contents contents = readWhole(file);
    std::string_view text(contents.bytes.get(), contents.size);
    const platform::TextDecoder* decoder = &legacy;
    if (text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
        decoder = nullptr;
    } else if (text::isValidUtf8(text)) {
        decoder = nullptr;
    }
    return text::EntryStore(std::move(contents.bytes), text, decoder);
}

} // namespace zembrel::picker
