#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zembrel::fuzz {

// Takes what a harness needs from the fuzzer's bytes: a few choices first, the rest as the
// input itself. Past the end every choice is 0, so any input is usable.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t byte()
    {
        if (bytes_.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }

    // The next count bytes, or fewer at the end.
    std::string_view take(std::size_t count)
    {
        const auto part = bytes_.substr(0, count);
        bytes_.remove_prefix(part.size());
        return part;
    }

    std::string_view rest() const { return bytes_; }

private:
    std::string_view bytes_;
};

// Stops the run with a finding: libFuzzer saves the input that led here.
[[noreturn]] void fail(const char* what);

// check(condition, what): a property every input must have.
inline void check(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}

} // namespace zembrel::fuzz
