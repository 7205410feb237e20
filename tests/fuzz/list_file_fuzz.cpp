// The list file reader over a file in memory that hands out pieces of changing sizes, and the
// same file read in pieces side by side, against the whole file decoded at once (UTF-16 by the
// plain reference) and split by the plain reference.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "memory_file.h"
#include "reader/list_file.h"
#include "platform/posix/iconv_table.h"
#include "reference.h"
#include "text/utf16.h"
#include "text/utf8.h"

using namespace zembrel;

using test::MemoryFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto cp932 = platform::posix::createIconvTableDecoder("CP932");
    fuzz::FuzzInput input(data, size);
    std::vector<std::size_t> pieceSizes;
    for (int i = 0; i < 3; ++i)
        pieceSizes.push_back(input.byte() % 9 + 1);
    const std::string_view bytes = input.rest();

    // The encoding as the rules decide it: a UTF-16 mark, else UTF-16 as its first lines show
    // (the rule's own function, checked by table in the unit tests), else valid UTF-8 after any
    // UTF-8 mark, else CP932 after any UTF-8 mark.
    std::u16string whole;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const auto guessed = bytes.starts_with(kBom)
        ? std::nullopt
        : text::utf16Without(bytes.substr(0, text::kUtf16SniffBytes), bytes.size());
    if (bytes.starts_with("\xFF\xFE"))
        whole = fuzz::referenceDecodeUtf16(bytes.substr(2), true);
    else if (bytes.starts_with("\xFE\xFF"))
        whole = fuzz::referenceDecodeUtf16(bytes.substr(2), false);
    else if (guessed)
        whole = fuzz::referenceDecodeUtf16(bytes, *guessed == text::Utf16Order::Little);
    else if (const auto body = bytes.starts_with(kBom) ? bytes.substr(kBom.size()) : bytes; text::isValidUtf8(body))
        text::decodeUtf8(body, whole);
    else
        cp932->decode(body, whole);
    std::replace(whole.begin(), whole.end(), u'\0', text::kNulStandIn);

    const auto expected = fuzz::referenceSplit(whole);
    const auto lines = [&](const text::EntryStore& entries) {
        std::vector<std::u16string> all;
        for (std::size_t i = 0; i < entries.size(); ++i)
            all.push_back(entries.at(i));
        return all;
    };
    MemoryFile file(std::string(bytes), pieceSizes);
    fuzz::check(lines(reader::readListFile(file, *cp932)) == expected, "the lines differ from the whole file's");
    // Two to five pieces side by side, their borders anywhere.
    MemoryFile again(std::string(bytes), pieceSizes);
    const std::size_t sideBySide = bytes.size() / (pieceSizes[0] % 4 + 2) + pieceSizes[1];
    fuzz::check(lines(reader::readListFile(again, *cp932, sideBySide)) == expected,
                "the lines read side by side differ from the whole file's");
    return 0;
}
