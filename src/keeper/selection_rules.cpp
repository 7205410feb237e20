#include "keeper/selection_rules.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zembrel::keeper {

namespace {

constexpr std::array allTargets{Target::Targets,    Target::Timestamp,     Target::Multiple,
                                Target::Utf8String, Target::TextPlainUtf8, Target::Text,
                                Target::String};
// The same without STRING, which is last.
constexpr std::span<const Target> withoutString{allTargets.data(), allTargets.size() - 1};

// ChangeProperty's fixed part: 24 bytes before the data.
constexpr std::size_t changePropertyHeader = 24;

} // namespace

std::string_view targetName(Target target)
{
    switch (target) {
    case Target::Targets: return "TARGETS";
    case Target::Timestamp: return "TIMESTAMP";
    case Target::Multiple: return "MULTIPLE";
    case Target::Utf8String: return "UTF8_STRING";
    case Target::TextPlainUtf8: return "text/plain;charset=utf-8";
    case Target::Text: return "TEXT";
    case Target::String: return "STRING";
    }
    throw std::logic_error("unknown selection target");
}

std::span<const Target> offeredTargets(bool hasLatin1)
{
    return hasLatin1 ? std::span<const Target>(allTargets) : withoutString;
}

namespace {

// The Latin-1 character that the UTF-8 sequence at utf8[i] stands for, and its length there; a
// length of 0 where STRING has no place for it.
struct Latin1Char {
    char code;
    std::size_t length;
};

Latin1Char latin1At(std::string_view utf8, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    unsigned code = lead;
    std::size_t length = 1;
    if (lead >= 0x80) {
        // Only C2 and C3 lead the two-byte forms of U+0080..U+00FF; anything else is beyond
        // Latin-1 or not UTF-8 at all.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size())
            return {0, 0};
        const auto trail = static_cast<unsigned char>(utf8[i + 1]);
        if ((trail & 0xC0) != 0x80)
            return {0, 0};
        code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
        length = 2;
    }
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (control && code != '\t' && code != '\n')
        return {0, 0};
    return {static_cast<char>(code), length};
}

} // namespace

std::optional<std::size_t> latin1Size(std::string_view utf8)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < utf8.size(); ++size) {
        const auto c = latin1At(utf8, i);
        if (c.length == 0)
            return std::nullopt;
        i += c.length;
    }
    return size;
}

std::size_t latin1Prefix(std::string_view utf8, std::size_t maxBytes, std::string& out)
{
    std::size_t i = 0;
    for (std::size_t written = 0; i < utf8.size() && written < maxBytes; ++written) {
        const auto c = latin1At(utf8, i);
        if (c.length == 0)
            break;
        out.push_back(c.code);
        i += c.length;
    }
    return i;
}

std::optional<std::string> latin1FromUtf8(std::string_view utf8)
{
    const auto size = latin1Size(utf8);
    if (!size)
        return std::nullopt;
    std::string out;
    out.reserve(*size);
    latin1Prefix(utf8, *size, out);
    return out;
}

std::size_t maxPropertyBytes(std::uint32_t maxRequestWords)
{
    const std::size_t request = std::size_t{maxRequestWords} * 4;
    // The core protocol guarantees at least 4096 bytes; stay sane on a server claiming less.
    return request > changePropertyHeader + 4096 ? request - changePropertyHeader : 4096;
}

std::uint32_t multipleReadItems(std::size_t maxPropertyBytes)
{
    return static_cast<std::uint32_t>(std::min<std::size_t>(maxPropertyBytes / 4, UINT32_MAX));
}

bool multipleAnswerable(std::size_t itemsRead, std::size_t bytesLeft)
{
    return itemsRead % 2 == 0 && bytesLeft == 0;
}

bool clipboardLost(bool sentByClient, bool stillOwner)
{
    return !sentByClient || !stillOwner;
}

IncrTransfer::IncrTransfer(std::string_view data, std::size_t chunkBytes, TextForm form)
    : rest_(data), chunk_(chunkBytes == 0 ? 1 : chunkBytes), form_(form)
{
}

std::string_view IncrTransfer::next()
{
    if (rest_.empty()) {
        finished_ = true;
        return {};
    }
    if (form_ == TextForm::Latin1) {
        latin1_.clear();
        const auto used = latin1Prefix(rest_, chunk_, latin1_);
        // A character STRING cannot carry ends the text there rather than loop forever; the
        // keeper offers STRING only for text that has none.
        rest_.remove_prefix(used == 0 ? rest_.size() : used);
        return latin1_;
    }
    const auto piece = rest_.substr(0, chunk_);
    rest_.remove_prefix(piece.size());
    return piece;
}

} // namespace zembrel::keeper
