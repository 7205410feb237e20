#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "text/code_page_table.h"
#include "text/text_decoder.h"

namespace zembrel::text {

// A decoder over the tables a platform's converter filled once (see CodePageTable): what each
// backend gives for a one- or two-byte code page, whichever converter it asked.
class TableDecoder final : public TextDecoder {
public:
    // Null where probe's code page is beyond a table (CodePageTable::build).
    static std::unique_ptr<TableDecoder> build(const CodePageProbe& probe);

    void decode(std::string_view bytes, std::u16string& out) const override;
    bool keepsAscii() const noexcept override { return table_.keepsAscii(); }

private:
    explicit TableDecoder(CodePageTable table);

    CodePageTable table_;
};

} // namespace zembrel::text
