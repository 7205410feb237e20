/*
 * Tests a store that splits a block of bytes into lines and decodes them when asked, and a search
 * that looks through such a store for a prefix. storeOf copies the sample bytes into a block,
 * moves it into the store and passes on an optional decoder; without one the bytes are read as
 * UTF-8. UTF-16 takes a longer path: the line starts are found and joined first, then handed over
 * with the block. Decoders are declared before the stores that use them, so they outlive them.
 */
#include "text/entry_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "text/entry_search.h"

namespace zembrel::text {
namespace {

EntryStore storeOf(const std::string& bytes, std::size_t skip = 0, const TextDecoder* decoder = nullptr)
{
    auto block = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    // The view must point into the block, not into bytes, which may be gone once this returns.
    // Moving the unique_ptr leaves the heap memory where it is, so the view still holds
    // afterwards. skip may not exceed bytes.size(), or the length wraps round.
    const std::string_view text(block.get() + skip, bytes.size() - skip);
    return EntryStore(std::move(block), text, decoder);
}

// One byte, one unit, every byte (a stand-in for a code page); keepsAscii as told.
class Latin1 final : public TextDecoder {
public:
    explicit Latin1(bool keepsAscii) : keepsAscii_(keepsAscii) {}
    void decode(std::string_view bytes, std::u16string& out) const override
    {
        // Without the cast a signed char would widen with its sign: E9 would become U+FFE9 instead
        // of U+00E9.
        for (const char c : bytes)
            out.push_back(static_cast<unsigned char>(c));
    }
    // decode keeps ASCII whatever this says, so false only withholds the promise, and a search has
    // to find the same entries either way.
    bool keepsAscii() const noexcept override { return keepsAscii_; }

private:
    bool keepsAscii_;
};

TEST(EntryStore, DecodesEachEntryFromTheFilesBytes)
{
    const Latin1 latin1(true);
    // The literal is cut after BF so that the A is not read as a further hex digit. skip is 3 to
    // pass over the byte-order mark.
    const auto utf8 = storeOf("\xEF\xBB\xBF" "A\r\n\xE3\x81\x82\xF0\x9F\x98\x80\n\n\xE3\x81", 3);
    ASSERT_EQ(utf8.size(), 4u);
    EXPECT_EQ(utf8.at(0), u"A");
    EXPECT_EQ(utf8.at(1), u"\u3042\U0001F600");
    EXPECT_EQ(utf8.at(2), u"");
    // Each byte of the cut sequence E3 81 gives its own U+FFFD.
    EXPECT_EQ(utf8.at(3), u"\uFFFD\uFFFD");
    EXPECT_EQ(utf8.bytes(1), "\xE3\x81\x82\xF0\x9F\x98\x80");

    const auto legacy = storeOf("\xE9t\xE9\r\n", 0, &latin1);
    ASSERT_EQ(legacy.size(), 1u);
    EXPECT_EQ(legacy.at(0), u"\u00E9t\u00E9");
    EXPECT_EQ(EntryStore().size(), 0u);

    // A NUL is shown, whole entry or head, as the stand-in, and nothing after it is lost.
    for (const TextDecoder* decoder : {static_cast<const TextDecoder*>(nullptr), static_cast<const TextDecoder*>(&latin1)}) {
        const auto nul = storeOf(std::string("\0a\0\0b\0", 6), 0, decoder);
        EXPECT_EQ(nul.at(0), u"\uFFFDa\uFFFD\uFFFDb\uFFFD");
        EXPECT_EQ(nul.head(0, 3), u"\uFFFDa\uFFFD");
        EXPECT_EQ(nul.bytes(0), std::string_view("\0a\0\0b\0", 6));
    }
}

// What a row shows of a long entry is the start of the whole entry, wherever the cut falls.
TEST(EntryStore, HeadIsTheStartOfTheWholeEntry)
{
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += i % 3 == 0 ? "a" : i % 3 == 1 ? "\xE3\x81\x82" : "\xF0\x9F\x98\x80\x80";
    const auto store = storeOf(line + "\r\nshort");
    const auto whole = store.at(0);
    // Three turns of the loop above give 5 units: a, U+3042, a surrogate pair and U+FFFD for the
    // stray 80. The cut therefore also falls inside pairs, as at 3 units, where head must end in
    // the lone high half just as substr does.
    for (std::size_t units = 0; units < 120; ++units)
        EXPECT_EQ(store.head(0, units), whole.substr(0, units)) << units;
    EXPECT_EQ(store.head(0, 100000), whole);
    EXPECT_EQ(store.head(1, 3), u"sho");
}

char16_t upper(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit == u'\u212A' ? u'K' : unit;
}

TEST(EntrySearch, FindsTheNextEntryStartingWithThePrefixWithoutCase)
{
    const Latin1 keeps(true);
    const Latin1 unknown(false);
    const std::string bytes = "apple\r\n\xE3\x81\x82\r\nBanana\r\n\r\nband\r\n\xE2\x84\xAAiwi\r\nAvocado";
    for (const TextDecoder* decoder : {static_cast<const TextDecoder*>(nullptr), static_cast<const TextDecoder*>(&keeps),
                                       static_cast<const TextDecoder*>(&unknown)}) {
        const auto store = storeOf(bytes, 0, decoder);
        ASSERT_EQ(store.size(), 7u);
        EXPECT_EQ(findEntryStartingWith(store, 0, u"a", upper), 0);
        EXPECT_EQ(findEntryStartingWith(store, 1, u"A", upper), 6);
        EXPECT_EQ(findEntryStartingWith(store, 0, u"ban", upper), 2);
        EXPECT_EQ(findEntryStartingWith(store, 3, u"BAN", upper), 4);
        EXPECT_EQ(findEntryStartingWith(store, 5, u"bana", upper), 2); // wraps round
        EXPECT_EQ(findEntryStartingWith(store, 0, u"q", upper), -1);
        // An empty prefix finds nothing, though every entry starts with it.
        EXPECT_EQ(findEntryStartingWith(store, 0, u"", upper), -1);
        EXPECT_EQ(findEntryStartingWith(store, 0, u"bandana", upper), -1);
        // Only as UTF-8 do E3 81 82 and E2 84 AA make one character each; Latin1 gives three units
        // for either.
        if (decoder == nullptr) {
            EXPECT_EQ(findEntryStartingWith(store, 0, u"\u3042", upper), 1);
            // A unit beyond ASCII that folds like "k": the first byte alone does not decide.
            EXPECT_EQ(findEntryStartingWith(store, 0, u"k", upper), 5);
        }
    }
    EXPECT_EQ(findEntryStartingWith(EntryStore(), 0, u"a", upper), -1);

    // The same entries in UTF-16, both byte orders: a line's first unit rules it out as a first
    // byte does, and a unit whose low byte looks like ASCII rules nothing out wrongly.
    const std::u16string text = u"apple\r\n\u3042\r\nBanana\r\n\r\nband\r\n\u212Aiwi\r\nAvocado\n\u0141b";
    for (const auto order : {Utf16Order::Little, Utf16Order::Big}) {
        std::string units;
        for (const char16_t unit : text) {
            const auto low = static_cast<char>(unit & 0xFF);
            const auto high = static_cast<char>(unit >> 8);
            units += order == Utf16Order::Little ? std::string{low, high} : std::string{high, low};
        }
        auto block = std::make_unique<char[]>(units.size());
        std::memcpy(block.get(), units.data(), units.size());
        const std::string_view held(block.get(), units.size());
        std::vector<LineStarts> pieces;
        pieces.push_back(findUtf16LineStartsWithin(held, order, 0, held.size()));
        auto starts = joinUtf16LineStarts(held, order, pieces);
        const EntryStore store(std::move(block), held, std::move(starts), order);
        ASSERT_EQ(store.size(), 8u);
        EXPECT_TRUE(store.keepsAscii());
        EXPECT_EQ(store.at(7), u"\u0141b");
        EXPECT_EQ(findEntryStartingWith(store, 1, u"A", upper), 6);
        EXPECT_EQ(findEntryStartingWith(store, 3, u"BAN", upper), 4);
        EXPECT_EQ(findEntryStartingWith(store, 0, u"\u3042", upper), 1);
        EXPECT_EQ(findEntryStartingWith(store, 0, u"k", upper), 5);
        EXPECT_EQ(findEntryStartingWith(store, 0, u"\u0141", upper), 7);
        // With a fold that changes nothing, "A" passes over apple and finds Avocado, so case is
        // left wholly to the function given.
        EXPECT_EQ(findEntryStartingWith(store, 0, u"A", [](char16_t unit) { return unit; }), 6);
    }
}

} // namespace
} // namespace zembrel::text
