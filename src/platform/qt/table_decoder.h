#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace zembrel::platform::qt {

// A code page of one- and two-byte characters (CP932 and its like, or any single-byte one)
// decoded from tables that iconv fills once. iconv stays the authority on the mapping, and a
// large list file no longer pays iconv's cost per character. Gives the same text as IconvDecoder.
class TableDecoder final : public TextDecoder {
public:
    // Null where charset is not such a code page: unknown to iconv, stateful, with longer
    // sequences, or with characters outside one UTF-16 unit.
    static std::unique_ptr<TableDecoder> tryCreate(const std::string& charset);

    void decode(std::string_view bytes, std::u16string& out) const override;

private:
    TableDecoder() = default;

    // What a byte decodes to on its own: a character, U+FFFD, or kLead.
    std::array<char16_t, 256> single_{};
    // Indexed by lead byte * 256 + second byte; 0 where the pair is no character. Empty for a
    // single-byte code page.
    std::vector<char16_t> pairs_;
};

} // namespace zembrel::platform::qt
