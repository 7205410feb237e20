/*
 * Turns a code page, known only through a probe of one or two bytes, into lookup tables, and
 * decodes text from them without probing again. A mark in the single-byte table sends the decoder
 * on to the pair table, which is filled only when some byte is a lead byte.
 */
#include "text/code_page_table.h"

namespace zembrel::text {

namespace {

// Never a character of a legacy code page, so it can mark a lead byte in the single table and a
// pair that is no character in the pair table.
constexpr char16_t kMark = 0xFFFF;

// Surrogates are refused because an entry is a single UTF-16 unit, and the mark because decode
// would take it for a lead byte.
bool fitsTable(char16_t character) noexcept
{
    return character != kMark && (character < 0xD800 || character >= 0xE000);
}

} // namespace

std::optional<CodePageTable> CodePageTable::build(const CodePageProbe& probe)
{
    using Outcome = Probed::Outcome;
    CodePageTable table;
    bool hasLeads = false;
    for (unsigned b = 0; b < 256; ++b) {
        const std::array<unsigned char, 1> single{static_cast<unsigned char>(b)};
        const Probed probed = probe(single);
        switch (probed.outcome) {
        case Outcome::Character:
            if (!fitsTable(probed.character))
                return std::nullopt;
            table.single_[b] = probed.character;
            break;
        case Outcome::Invalid: table.single_[b] = u'\uFFFD'; break;
        case Outcome::Incomplete:
            table.single_[b] = kMark;
            hasLeads = true;
            break;
        case Outcome::Unusable: return std::nullopt;
        }
    }
    if (!hasLeads) {
        table.keepsAscii_ = table.findKeepsAscii();
        return table;
    }
    // A row of 256 for each first byte: the pair 0x81 0x40 is at 0x81 * 256 + 0x40 = 33088. Pairs
    // the probe finds invalid keep the mark.
    table.pairs_.assign(256 * 256, kMark);
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (table.single_[lead] != kMark)
            continue;
        for (unsigned second = 0; second < 256; ++second) {
            const std::array<unsigned char, 2> pair{static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(second)};
            const Probed probed = probe(pair);
            switch (probed.outcome) {
            case Outcome::Character:
                if (!fitsTable(probed.character))
                    return std::nullopt;
                table.pairs_[lead * 256 + second] = probed.character;
                break;
            case Outcome::Invalid: break;
            case Outcome::Incomplete: // a longer sequence: not a two-byte code page
            case Outcome::Unusable: return std::nullopt;
            }
        }
    }
    table.keepsAscii_ = table.findKeepsAscii();
    return table;
}

// A lead byte below 0x80 gives false too, since its entry is the mark and not the byte itself.
bool CodePageTable::findKeepsAscii() const noexcept
{
    for (unsigned b = 0; b < 256; ++b) {
        if (b < 0x80 ? single_[b] != b : single_[b] < 0x80)
            return false;
    }
    for (const char16_t pair : pairs_) {
        if (pair < 0x80)
            return false;
    }
    return true;
}

void CodePageTable::decode(std::string_view bytes, std::u16string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size()); // at most one unit per byte
    char16_t* dst = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        const char16_t single = single_[*p];
        if (single != kMark) {
            *dst++ = single;
            ++p;
            continue;
        }
        // Without lead bytes the pair table is empty, but then no single entry is the mark and
        // this is not reached. A lead byte that ends the text counts as a bad pair.
        const char16_t pair = p + 1 != end ? pairs_[*p * 256u + p[1]] : kMark;
        if (pair != kMark) {
            *dst++ = pair;
            p += 2;
        } else {
            *dst++ = u'\uFFFD';
            // Only the lead byte is used up: the byte after it is looked up afresh and may be a
            // character of its own.
            ++p;
        }
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

} // namespace zembrel::text
