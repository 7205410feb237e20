#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>

#include "text/surrogates.h"

namespace zembrel::text {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// What a byte at the start of a sequence allows. The range of the second byte is what rules out
// overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
struct Lead {
    std::uint8_t length; // 0: no sequence starts here
    std::uint8_t low;
    std::uint8_t high;
};

constexpr Lead leadOf(unsigned char b) noexcept
{
    if (b < 0x80)
        return {1, 0x80, 0xBF};
    if (b < 0xC2)
        return {0, 0, 0};
    if (b < 0xE0)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b < 0xF0)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b < 0xF4)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

constexpr auto kLeads = [] {
    std::array<Lead, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = leadOf(static_cast<unsigned char>(b));
    return table;
}();

bool isContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Whether the complete sequence of lead.length bytes at p is valid.
bool validSequence(const unsigned char* p, Lead lead) noexcept
{
    if (p[1] < lead.low || p[1] > lead.high)
        return false;
    switch (lead.length) {
    case 4:
        return isContinuation(p[2]) && isContinuation(p[3]);
    case 3:
        return isContinuation(p[2]);
    default:
        return true;
    }
}

// The validator is a state machine whose transitions for one byte are packed into one word:
// the next state is the six bits at the current state's offset. Loading the word does not depend
// on the state, so each byte adds only a shift to the chain of dependent steps, and no branch
// waits on the mix of ASCII and multibyte text.
enum State : unsigned {
    kAccept = 0,
    kError = 6,
    kNeed1 = 12, // one continuation byte to go
    kNeed2 = 18,
    kNeed3 = 24,
    kAfterE0 = 30, // A0..BF, then one more
    kAfterED = 36, // 80..9F, then one more
    kAfterF0 = 42, // 90..BF, then two more
    kAfterF4 = 48, // 80..8F, then two more
};

constexpr std::uint64_t transitions(unsigned char b) noexcept
{
    const Lead lead = leadOf(b);
    const bool continuation = b >= 0x80 && b <= 0xBF;
    const auto to = [](State from, unsigned next) {
        return static_cast<std::uint64_t>(next) << from;
    };
    unsigned fromAccept = kError;
    if (lead.length == 1)
        fromAccept = kAccept;
    else if (lead.length == 2)
        fromAccept = kNeed1;
    else if (b == 0xE0)
        fromAccept = kAfterE0;
    else if (b == 0xED)
        fromAccept = kAfterED;
    else if (lead.length == 3)
        fromAccept = kNeed2;
    else if (b == 0xF0)
        fromAccept = kAfterF0;
    else if (b == 0xF4)
        fromAccept = kAfterF4;
    else if (lead.length == 4)
        fromAccept = kNeed3;
    return to(kAccept, fromAccept) | to(kError, kError)
        | to(kNeed1, continuation ? kAccept : kError) | to(kNeed2, continuation ? kNeed1 : kError)
        | to(kNeed3, continuation ? kNeed2 : kError)
        | to(kAfterE0, b >= 0xA0 && b <= 0xBF ? kNeed1 : kError)
        | to(kAfterED, b >= 0x80 && b <= 0x9F ? kNeed1 : kError)
        | to(kAfterF0, b >= 0x90 && b <= 0xBF ? kNeed2 : kError)
        | to(kAfterF4, b >= 0x80 && b <= 0x8F ? kNeed2 : kError);
}

constexpr auto kTransitions = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = transitions(static_cast<unsigned char>(b));
    return table;
}();

bool asciiWord(const unsigned char* p) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

// Skips the complete, valid sequences at the start of [p, end) and returns where they stop: at
// the end, at an invalid sequence, or at one that the end cuts. Japanese text is mostly three-byte
// sequences and ASCII, which take one test each; the state machine goes on from where this
// stops, so what counts as valid is decided there alone.
const unsigned char* skipValid(const unsigned char* p, const unsigned char* const end) noexcept
{
    while (end - p >= 4) {
        if (end - p >= 16 && asciiWord(p) && asciiWord(p + 8)) {
            p += 16;
            continue;
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        const Lead lead = kLeads[b];
        if (lead.length == 0 || !validSequence(p, lead))
            return p;
        p += lead.length;
    }
    return p;
}

} // namespace

bool Utf8Validator::feed(std::string_view bytes) noexcept
{
    if (state_ == kError)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    std::uint64_t state = state_;
    while (p != end) {
        if (state == kAccept) {
            p = skipValid(p, end);
            if (p == end)
                break;
        }
        // Up to 16 bytes through the state machine: a sequence that the fast path stopped at, or
        // one begun in the piece before.
        const auto* const stop = end - p >= 16 ? p + 16 : end;
        for (; p != stop; ++p)
            state = (kTransitions[*p] >> state) & 63;
        if (state == kError)
            break;
    }
    state_ = static_cast<std::uint8_t>(state);
    return state_ != kError;
}

namespace {

// Where a stretch of the input may start: the first byte at or after at that is no continuation
// byte, looking at three at most. A fourth continuation byte in a row makes the input invalid,
// and the stretch that starts on it says so.
std::size_t stretchStart(std::string_view bytes, std::size_t at) noexcept
{
    for (int step = 0; step < 3 && at < bytes.size() && isContinuation(static_cast<unsigned char>(bytes[at])); ++step)
        ++at;
    return at;
}

// Sixteen bytes at a time, as the compiler's vector extension gives them to any target (on x86
// the baseline SSE2 instructions), with no target switch in the source. Taken as signed, the
// bytes 0x80 to 0xFF compare in their order, below every ASCII byte.
typedef signed char Bytes16 __attribute__((vector_size(16)));

Bytes16 splat(int value) noexcept
{
    return Bytes16{} + static_cast<signed char>(static_cast<unsigned char>(value));
}

Bytes16 load16(const unsigned char* p) noexcept
{
    Bytes16 bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

bool anySet(Bytes16 bytes) noexcept
{
    std::uint64_t words[2];
    std::memcpy(words, &bytes, sizeof words);
    return (words[0] | words[1]) != 0;
}

// Non-zero bytes where the 16 bytes at p break UTF-8, given the three bytes before them. Each
// byte must be a continuation byte exactly when a lead byte 1, 2 or 3 places before asks for one;
// no sequence starts with C0, C1 or F5 to FF; and the second byte after E0, ED, F0 and F4 lies in
// the narrower range that rules out overlong forms, surrogates and values above U+10FFFF (where
// it is no continuation byte at all, the first rule has said so). The bytes before come from
// loads that start 1, 2 and 3 bytes earlier, which cost no more than one.
Bytes16 blockErrors(const unsigned char* p) noexcept
{
    const Bytes16 current = load16(p);
    const Bytes16 p1 = load16(p - 1);
    const Bytes16 p2 = load16(p - 2);
    const Bytes16 p3 = load16(p - 3);
    const Bytes16 wanted = ((p1 & splat(0xC0)) == splat(0xC0)) | ((p2 & splat(0xE0)) == splat(0xE0))
        | ((p3 & splat(0xF0)) == splat(0xF0)); // C0, E0, F0 up
    const Bytes16 continuation = current < splat(-0x40); // 80 to BF
    // C0 and C1; F5 up, compared as unsigned with the high bit flipped.
    const Bytes16 wrongLead = ((current & splat(0xFE)) == splat(0xC0)) | ((current ^ splat(0x80)) > splat(0x74));
    const Bytes16 wrongSecond = ((p1 == splat(-0x20)) & (current < splat(-0x60)))  // E0 80..9F
        | ((p1 == splat(-0x13)) & (current > splat(-0x61)))                        // ED A0..BF
        | ((p1 == splat(-0x10)) & (current < splat(-0x70)))                        // F0 80..8F
        | ((p1 == splat(-0x0C)) & (current > splat(-0x71)));                       // F4 90..BF
    return (wanted ^ continuation) | wrongLead | wrongSecond;
}

// Whether bytes are valid UTF-8 that ends between characters.
bool validWhole(const unsigned char* data, std::size_t size) noexcept
{
    // The first and the last blocks are checked in copies with zeros around them: nothing is
    // open before the start, and a sequence the end cuts finds no continuation byte after it.
    constexpr std::size_t kMargin = 3;
    unsigned char edge[kMargin + 32] = {};
    const std::size_t head = std::min<std::size_t>(size, 16);
    std::memcpy(edge + kMargin, data, head);
    Bytes16 errors = blockErrors(edge + kMargin);
    std::size_t at = 16;
    // Most input that is not UTF-8 shows it in its first bytes: the loop looks now and then.
    constexpr std::size_t kLook = 4096;
    while (at + 16 <= size) {
        const std::size_t stop = std::min(size & ~std::size_t{15}, at + kLook);
        for (; at < stop; at += 16)
            errors |= blockErrors(data + at);
        if (anySet(errors))
            return false;
    }
    if (size >= 16) {
        std::memset(edge, 0, sizeof edge);
        std::memcpy(edge, data + at - kMargin, size - at + kMargin);
        errors |= blockErrors(edge + kMargin);
    } else {
        errors |= blockErrors(edge + kMargin + 16);
    }
    return !anySet(errors);
}

// The validator's state after bytes, begun between characters.
std::uint64_t stateAfter(std::string_view bytes) noexcept
{
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t cut = 0;
    if (bytes.size() >= 64) {
        // A character starts at cut, among the last seven bytes (four continuation bytes in a
        // row are wrong whatever comes before them): the bytes before it are valid and leave the
        // machine between characters there, or the input is invalid; the machine does the rest.
        cut = bytes.size() - 4;
        for (int step = 0; step < 3 && isContinuation(data[cut]); ++step)
            --cut;
        if (isContinuation(data[cut]) || !validWhole(data, cut))
            return kError;
    }
    std::uint64_t state = kAccept;
    for (std::size_t at = cut; at < bytes.size() && state != kError; ++at)
        state = (kTransitions[data[at]] >> state) & 63;
    return state;
}

} // namespace

Utf8Piece::Utf8Piece(std::string_view piece) noexcept
{
    const std::size_t start = stretchStart(piece, 0);
    for (std::size_t at = 0; at < start; ++at)
        carried_[at] = static_cast<unsigned char>(piece[at]);
    carriedCount_ = static_cast<std::uint8_t>(start);
    onlyCarried_ = start == piece.size();
    state_ = static_cast<std::uint8_t>(stateAfter(piece.substr(start)));
}

void Utf8Piece::extend(std::string_view more) noexcept
{
    std::size_t at = 0;
    if (onlyCarried_) {
        for (; carriedCount_ < carried_.size() && at < more.size()
               && isContinuation(static_cast<unsigned char>(more[at]));
             ++at)
            carried_[carriedCount_++] = static_cast<unsigned char>(more[at]);
        if (at == more.size())
            return;
        onlyCarried_ = false;
        state_ = static_cast<std::uint8_t>(stateAfter(more.substr(at)));
        return;
    }
    // A character the piece ends inside is finished byte by byte; from the next one on the
    // bytes are checked as a piece of their own would be.
    std::uint64_t state = state_;
    for (; state != kAccept && state != kError && at < more.size(); ++at)
        state = (kTransitions[static_cast<unsigned char>(more[at])] >> state) & 63;
    if (state == kAccept)
        state = stateAfter(more.substr(at));
    state_ = static_cast<std::uint8_t>(state);
}

bool isValidUtf8(std::span<const Utf8Piece> pieces) noexcept
{
    // Where the input stands at the start of each piece, from the pieces before: the bytes a
    // piece carried finish the character open there, and must leave the input between
    // characters where the rest of the piece, checked as starting there, begins.
    std::uint64_t state = kAccept;
    for (const Utf8Piece& piece : pieces) {
        for (std::size_t at = 0; at < piece.carriedCount_; ++at)
            state = (kTransitions[piece.carried_[at]] >> state) & 63;
        if (piece.onlyCarried_)
            continue;
        if (state != kAccept)
            return false;
        state = piece.state_;
    }
    return state == kAccept;
}

bool isValidUtf8(std::string_view bytes) noexcept
{
    const Utf8Piece whole(bytes);
    return isValidUtf8(std::span(&whole, 1));
}

void decodeUtf8(std::string_view bytes, std::u16string& out)
{
    // No sequence gives more UTF-16 units than it has bytes, so one resize covers the output and
    // the loop writes through a pointer without checks.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* dst = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        while (end - p >= 8 && asciiWord(p)) {
            for (int i = 0; i < 8; ++i)
                dst[i] = p[i];
            p += 8;
            dst += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            *dst++ = b;
            ++p;
            continue;
        }
        const Lead lead = kLeads[b];
        if (lead.length == 0 || static_cast<std::size_t>(end - p) < lead.length
            || !validSequence(p, lead)) {
            *dst++ = u'\uFFFD';
            ++p;
            continue;
        }
        switch (lead.length) {
        case 2:
            *dst++ = static_cast<char16_t>(((b & 0x1Fu) << 6) | (p[1] & 0x3Fu));
            break;
        case 3:
            *dst++ = static_cast<char16_t>(
                ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu));
            break;
        default: {
            const auto pair = utf16::encodePair(((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12)
                                                | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu));
            *dst++ = pair.high;
            *dst++ = pair.low;
        }
        }
        p += lead.length;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

} // namespace zembrel::text
