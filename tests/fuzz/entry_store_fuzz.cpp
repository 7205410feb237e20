// The entry store over a file's bytes, against lines split and decoded one by one: every entry,
// its bytes, and the head a row shows of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "reference.h"
#include "text/entry_store.h"
#include "text/utf8.h"

using namespace zembrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::size_t headUnits = input.byte() % 16;
    const std::string_view text = input.rest();
    auto bytes = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(bytes.get(), text.data(), text.size());
    const std::string_view held(bytes.get(), text.size());
    const text::EntryStore store(std::move(bytes), held, nullptr);

    std::u16string whole;
    text::decodeUtf8(text, whole);
    // What the store gives for a NUL.
    std::replace(whole.begin(), whole.end(), u'\0', text::kNulStandIn);
    // Decoding keeps CR and LF where they were, so the decoded text splits into the same lines.
    const auto expected = fuzz::referenceSplit(whole);
    fuzz::check(store.size() == expected.size(), "the number of entries differs");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::u16string entry = store.at(i);
        fuzz::check(entry == expected[i], "an entry differs");
        std::u16string again;
        text::decodeUtf8(store.bytes(i), again);
        std::replace(again.begin(), again.end(), u'\0', text::kNulStandIn);
        fuzz::check(again == entry, "an entry's bytes differ from its text");
        const std::u16string head = store.head(i, headUnits);
        fuzz::check(entry.starts_with(head), "a head is not where its entry starts");
        fuzz::check(head.size() == entry.size() || head.size() >= headUnits, "a head is shorter than asked");
    }
    return 0;
}
