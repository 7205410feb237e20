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

// The size of that STRING form, or nothing when there is none; the form itself is made piece
// by piece (latin1Prefix), so that the keeper holds the text only once.
std::optional<std::size_t> latin1Size(std::string_view utf8);

// Appends the STRING form of the start of utf8 (a text that has one) to out, at most maxBytes
// bytes of it and never half a character; returns how many bytes of utf8 that took.
std::size_t latin1Prefix(std::string_view utf8, std::size_t maxBytes, std::string& out);

// The form in which a target carries the UTF-8 text the keeper holds.
enum class TextForm { Utf8, Latin1 };

// The most bytes of 8-bit data one ChangeProperty request carries under a server whose
// maximum request length is maxRequestWords (in 4-byte units, without BIG-REQUESTS).
std::size_t maxPropertyBytes(std::uint32_t maxRequestWords);

// How many 32-bit items of a MULTIPLE request's property the keeper reads: as many as one
// ChangeProperty can write back, so that every pair read is answered.
std::uint32_t multipleReadItems(std::size_t maxPropertyBytes);

// Whether a MULTIPLE request can be answered whole: its property holds pairs only, and one read
// of multipleReadItems items left nothing of it unread. Otherwise the keeper refuses it all, as
// ICCCM lets an owner refuse any request, rather than answer some pairs and drop the rest.
bool multipleAnswerable(std::size_t itemsRead, std::size_t bytesLeft);

// Whether a SelectionClear tells that the keeper lost the clipboard: one that the server sent
// does; one that a client sent (send_event) proves nothing, the selection's owner as the server
// tells it does.
bool clipboardLost(bool sentByClient, bool stillOwner);

// A text sent piece by piece after an INCR notice: each piece is written once the requestor has
// deleted the last one, and an empty piece ends the transfer. Pieces are cut from data, which
// must outlive the transfer, in the form asked for (Latin-1 of a text that has that form).
class IncrTransfer {
public:
    IncrTransfer(std::string_view data, std::size_t chunkBytes, TextForm form = TextForm::Utf8);

    // The next piece to write, valid until the next call; empty once all data has gone, which
    // is the closing piece.
    std::string_view next();
    // True once the closing empty piece has been handed out.
    bool finished() const { return finished_; }

private:
    std::string_view rest_;
    std::size_t chunk_;
    TextForm form_;
    std::string latin1_; // the current piece, for the Latin-1 form
    bool finished_ = false;
};

} // namespace zembrel::keeper
