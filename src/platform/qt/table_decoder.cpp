/*
 * Turns a charset of one- and two-byte characters into lookup tables, then decodes from them
 * without calling iconv again. tryCreate probes each single byte through Converter, then each pair
 * that begins with a lead byte, and gives up with null on the first result the tables cannot hold.
 * decode relies on the marks left there: kLead in single_ sends it to pairs_, and 0 in pairs_
 * means that the pair is no character.
 */
#include "platform/qt/table_decoder.h"

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/qt/iconv_ucs4.h"

namespace zembrel::platform::qt {

namespace {

// Never a character of a legacy code page: it marks a byte that starts a pair.
constexpr char16_t kLead = 0xFFFF;


// Owns one iconv handle and sorts the result of each probe into an Outcome. Check valid() before
// convert, which uses the handle unchecked.
class Converter {
public:
    explicit Converter(const std::string& charset) : handle_(openToUcs4(charset)) {}
    ~Converter()
    {
        if (handle_ != kNoConverter)
            iconv_close(handle_);
    }
    // A copy would close the same handle a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return handle_ != kNoConverter; }

    enum class Outcome { Character, Incomplete, Invalid, Unusable };

    // Converts bytes alone, from the initial state, into one character.
    Outcome convert(const unsigned char* bytes, std::size_t size, char16_t& character)
    {
        // Returns the handle to its initial state, so a failed or incomplete probe cannot colour
        // the next one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Room for four characters, so that input yielding more than one is seen as such and
        // rejected below.
        std::array<std::uint32_t, 4> out{};
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
        std::size_t inLeft = size;
        char* outPtr = reinterpret_cast<char*>(out.data());
        std::size_t outLeft = sizeof out;
        const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, before another call can overwrite errno.
        const int error = errno;
        const auto produced = (sizeof out - outLeft) / sizeof(std::uint32_t);
        if (result == static_cast<std::size_t>(-1)) {
            // EINVAL means that the input ended inside a sequence; for a single byte, that makes
            // it a lead byte.
            if (error == EINVAL)
                return Outcome::Incomplete;
            // An error after some output means that the bytes hold a character plus something
            // else, which no single table entry can express.
            return error == EILSEQ && produced == 0 ? Outcome::Invalid : Outcome::Unusable;
        }
        // A shift state left open, or anything but one character that fits one UTF-16 unit,
        // is beyond a table of units.
        char* flushPtr = outPtr;
        std::size_t flushLeft = outLeft;
        // Flushing makes iconv write whatever it still holds back; if the space left changes, the
        // bytes alone did not make the whole character. The range checks refuse surrogates, 0xFFFF
        // (taken by kLead) and everything above it.
        if (iconv(handle_, nullptr, nullptr, &flushPtr, &flushLeft) == static_cast<std::size_t>(-1) ||
            flushLeft != outLeft || produced != 1 || out[0] >= kLead || (out[0] >= 0xD800 && out[0] < 0xE000))
            return Outcome::Unusable;
        character = static_cast<char16_t>(out[0]);
        return Outcome::Character;
    }

private:
    iconv_t handle_;
};

} // namespace

std::unique_ptr<TableDecoder> TableDecoder::tryCreate(const std::string& charset)
{
    Converter converter(charset);
    if (!converter.valid())
        return nullptr;
    std::unique_ptr<TableDecoder> decoder(new TableDecoder());
    bool hasLeads = false;
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        char16_t character = 0;
        switch (converter.convert(&byte, 1, character)) {
        case Converter::Outcome::Character: decoder->single_[b] = character; break;
        // An invalid byte does not rule out the charset; it decodes to the replacement character.
        case Converter::Outcome::Invalid: decoder->single_[b] = u'\uFFFD'; break;
        case Converter::Outcome::Incomplete:
            decoder->single_[b] = kLead;
            hasLeads = true;
            break;
        case Converter::Outcome::Unusable: return nullptr;
        }
    }
    // Without lead bytes pairs_ can stay empty, since decode reads it only after finding kLead in
    // single_.
    if (!hasLeads)
        return decoder;
    // One slot for each two-byte value, at lead * 256 + second: 0x81 0x40 goes to 129 * 256 + 64 =
    // 33088. Slots left at 0 mark pairs that are no character.
    decoder->pairs_.assign(256 * 256, 0);
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (decoder->single_[lead] != kLead)
            continue;
        for (unsigned second = 0; second < 256; ++second) {
            const std::array<unsigned char, 2> pair{static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(second)};
            char16_t character = 0;
            switch (converter.convert(pair.data(), pair.size(), character)) {
            case Converter::Outcome::Character: decoder->pairs_[lead * 256 + second] = character; break;
            case Converter::Outcome::Invalid: break;
            case Converter::Outcome::Incomplete: // a longer sequence: not a two-byte code page
            case Converter::Outcome::Unusable: return nullptr;
            }
        }
    }
    return decoder;
}

// Appends to out and keeps what it already holds. The decoder itself is only read.
void TableDecoder::decode(std::string_view bytes, std::u16string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size()); // at most one unit per byte
    char16_t* dst = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        const char16_t single = single_[*p];
        if (single != kLead) {
            *dst++ = single;
            ++p;
            continue;
        }
        // As iconv does: a pair that is no character costs only its first byte, and decoding
        // goes on with the second.
        const char16_t pair = p + 1 != end ? pairs_[*p * 256u + p[1]] : char16_t{0};
        // Also 0 for a lead byte at the very end, which thus becomes one replacement character.
        // With 0x81 a lead and 0x81 0x20 no character, those two bytes give U+FFFD and then
        // whatever 0x20 stands for.
        if (pair != 0) {
            *dst++ = pair;
            p += 2;
        } else {
            *dst++ = u'\uFFFD';
            ++p;
        }
    }
    // Each pair took two bytes but wrote one unit, so the unused tail is cut off.
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

} // namespace zembrel::platform::qt
