#include "keeper/selection_rules.h"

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

std::optional<std::string> latin1FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = lead;
        if (lead >= 0x80) {
            // Only C2 and C3 lead the two-byte forms of U+0080..U+00FF; anything else is
            // beyond Latin-1 or not UTF-8 at all.
            if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size())
                return std::nullopt;
            const auto trail = static_cast<unsigned char>(utf8[++i]);
            if ((trail & 0xC0) != 0x80)
                return std::nullopt;
            code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
        }
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (control && code != '\t' && code != '\n')
            return std::nullopt;
        out.push_back(static_cast<char>(code));
    }
    return out;
}

std::size_t maxPropertyBytes(std::uint32_t maxRequestWords)
{
    const std::size_t request = std::size_t{maxRequestWords} * 4;
    // The core protocol guarantees at least 4096 bytes; stay sane on a server claiming less.
    return request > changePropertyHeader + 4096 ? request - changePropertyHeader : 4096;
}

IncrTransfer::IncrTransfer(std::string_view data, std::size_t chunkBytes)
    : rest_(data), chunk_(chunkBytes == 0 ? 1 : chunkBytes)
{
}

std::string_view IncrTransfer::next()
{
    if (rest_.empty()) {
        finished_ = true;
        return {};
    }
    const auto piece = rest_.substr(0, chunk_);
    rest_.remove_prefix(piece.size());
    return piece;
}

} // namespace zembrel::keeper
