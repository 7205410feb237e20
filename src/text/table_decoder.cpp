/*
 * Puts a CodePageTable behind the TextDecoder interface: the table is built first, so no decoder
 * exists without one, and decoding is forwarded to it.
 */
#include "text/table_decoder.h"

#include <utility>

namespace zembrel::text {

std::unique_ptr<TableDecoder> TableDecoder::build(const CodePageProbe& probe)
{
    auto table = CodePageTable::build(probe);
    if (!table)
        return nullptr;
    // std::make_unique cannot reach the private constructor, so new is called here.
    return std::unique_ptr<TableDecoder>(new TableDecoder(std::move(*table)));
}

TableDecoder::TableDecoder(CodePageTable table) : table_(std::move(table)) {}

void TableDecoder::decode(std::string_view bytes, std::u16string& out) const
{
    table_.decode(bytes, out);
}

} // namespace zembrel::text
