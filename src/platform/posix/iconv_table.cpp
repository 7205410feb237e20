/*
 * Asks iconv what single byte sequences of a charset mean, so that text::TableDecoder::build can
 * make a decoder from the answers. One converter serves the whole build and returns to its initial
 * state before each probe, so no answer depends on an earlier one. An unknown charset gives null
 * before any probing.
 */
#include "platform/posix/iconv_table.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

#include "platform/posix/iconv_ucs4.h"

namespace zembrel::platform::posix {

namespace {

class Converter {
public:
    explicit Converter(const std::string& charset) : handle_(openToUcs4(charset)) {}
    ~Converter()
    {
        if (handle_ != kNoConverter)
            iconv_close(handle_);
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return handle_ != kNoConverter; }

    // Converts bytes alone, from the initial state, into one character.
    text::Probed convert(std::span<const unsigned char> bytes)
    {
        using Outcome = text::Probed::Outcome;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Room for four characters, so that a sequence yielding two is counted and refused below.
        std::array<std::uint32_t, 4> out{};
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes.data()));
        std::size_t inLeft = bytes.size();
        char* outPtr = reinterpret_cast<char*>(out.data());
        std::size_t outLeft = sizeof out;
        const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        // With 12 of the 16 bytes left, (16 - 12) / 4 gives one character.
        const auto produced = (sizeof out - outLeft) / sizeof(std::uint32_t);
        if (result == static_cast<std::size_t>(-1)) {
            if (error == EINVAL)
                return {Outcome::Incomplete};
            // A bad byte after a converted character makes the sequence Unusable, not Invalid.
            return {error == EILSEQ && produced == 0 ? Outcome::Invalid : Outcome::Unusable};
        }
        // A shift state left open, or anything but one character of the basic plane, is beyond
        // a table of units.
        char* flushPtr = outPtr;
        // The flush works on copies, so whatever it writes shows as a difference from outLeft.
        std::size_t flushLeft = outLeft;
        if (iconv(handle_, nullptr, nullptr, &flushPtr, &flushLeft) == static_cast<std::size_t>(-1) ||
            flushLeft != outLeft || produced != 1 || out[0] > 0xFFFF)
            return {Outcome::Unusable};
        return {Outcome::Character, static_cast<char16_t>(out[0])};
    }

private:
    iconv_t handle_;
};

} // namespace

std::unique_ptr<text::TableDecoder> createIconvTableDecoder(const std::string& charset)
{
    Converter converter(charset);
    if (!converter.valid())
        return nullptr;
    // The callback borrows converter, which is closed on return, so it must not outlive this call.
    return text::TableDecoder::build(
        [&converter](std::span<const unsigned char> bytes) { return converter.convert(bytes); });
}

} // namespace zembrel::platform::posix
