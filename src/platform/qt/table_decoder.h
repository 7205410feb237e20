#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system.h"
#include "text/code_page_table.h"

namespace zembrel::platform::qt {

// A code page of one- and two-byte characters (CP932 and its like, or any single-byte one)
// decoded from a table that iconv fills once. Gives the same text as IconvDecoder.
class TableDecoder final : public TextDecoder {
public:
    // Null where charset is not such a code page: unknown to iconv, stateful, with longer
    // sequences, or with characters outside one UTF-16 unit.
    static std::unique_ptr<TableDecoder> tryCreate(const std::string& charset);

    void decode(std::string_view bytes, std::u16string& out) const override;

private:
    explicit TableDecoder(text::CodePageTable table) : table_(std::move(table)) {}

    text::CodePageTable table_;
};

} // namespace zembrel::platform::qt
