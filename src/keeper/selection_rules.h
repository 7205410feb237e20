#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the clipboard keeper answers, apart from any X11 call: the targets it offers, the text
// each one gets, and how a text too large for one request is cut into INCR pieces.
namespace zembrel::keeper {

// The selection targets the keeper answers, in the order TARGETS lists them.
enum class Target { Targets, Timestamp, Multiple, Utf8String, TextPlainUtf8, Text, String };

// The X11 atom name of a target.
std::string_view targetName(Target target);

// The targets offered for the text: STRING only when the text fits it.
std::span<const Target> offeredTargets(bool hasLatin1);

// The text as ICCCM's STRING type carries it (ISO 8859-1, with tab and newline the only
// control characters), or nothing when some character of the UTF-8 text has no place there.
std::optional<std::string> latin1FromUtf8(std::string_view utf8);

// The most bytes of 8-bit data one ChangeProperty request carries under a server whose
// maximum request length is maxRequestWords (in 4-byte units, without BIG-REQUESTS).
std::size_t maxPropertyBytes(std::uint32_t maxRequestWords);

// A text sent piece by piece after an INCR notice: each piece is written once the requestor has
// deleted the last one, and an empty piece ends the transfer.
class IncrTransfer {
public:
    IncrTransfer(std::string_view data, std::size_t chunkBytes);

    // The next piece to write; empty once all data has gone, which is the closing piece.
    std::string_view next();
    // True once the closing empty piece has been handed out.
    bool finished() const { return finished_; }

private:
    std::string_view rest_;
    std::size_t chunk_;
    bool finished_ = false;
};

} // namespace zembrel::keeper
