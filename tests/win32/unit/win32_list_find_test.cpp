/*
 * Checks the two halves of a list view's text search: turning LVFI flags into a ListFind, and
 * using that to look for a row in an EntryStore. The second test builds a five-row store from
 * text, derives its searches from flags as the first test does, and expects a row index, or -1
 * when nothing fits.
 */
#include "platform/win32/win32_list_find.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace zembrel::platform::win32 {
namespace {

text::EntryStore storeOf(const std::string& bytes)
{
    // The view is taken before the block is moved into the store. Moving a unique_ptr does not
    // move the memory, so the view stays valid.
    auto block = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    const std::string_view text(block.get(), bytes.size());
    return text::EntryStore(std::move(block), text, nullptr);
}

// Folds only a to z, which is enough for the Latin text in the cases; other units pass through
// unchanged.
char16_t upper(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

TEST(ListFind, FlagsTheListViewSends)
{
    const struct {
        UINT flags;
        bool byText;
        bool whole;
        bool wrap;
    } cases[] = {
        {LVFI_PARTIAL | LVFI_WRAP, true, false, true}, // typing in the list
        {LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, true, false, true},
        {LVFI_STRING | LVFI_PARTIAL, true, false, false},
        {LVFI_STRING, true, true, false},
        {LVFI_STRING | LVFI_WRAP, true, true, true},
        {LVFI_PARAM, false, true, false},
        {LVFI_NEARESTXY, false, true, false},
    };
    for (const auto& c : cases) {
        const auto find = listFindOf(c.flags);
        EXPECT_EQ(find.byText, c.byText) << c.flags;
        // For a search that is not by text, whole has no meaning to check, so its value in the
        // table is not compared.
        if (find.byText) {
            EXPECT_EQ(find.whole, c.whole) << c.flags;
        }
        EXPECT_EQ(find.wrap, c.wrap) << c.flags;
    }
}

TEST(ListFind, FindsFromTheStartAsAsked)
{
    // 0 "こんにちは", 1 "apple", 2 "Ap", 3 "こんばんは", 4 "banana"
    const auto store = storeOf("こんにちは\napple\nAp\nこんばんは\nbanana\n");
    const ListFind typing = listFindOf(LVFI_PARTIAL | LVFI_WRAP);
    const ListFind onward = listFindOf(LVFI_PARTIAL);
    const ListFind whole = listFindOf(LVFI_STRING | LVFI_WRAP);
    const struct {
        std::ptrdiff_t start;
        std::u16string_view text;
        ListFind find;
        std::ptrdiff_t found;
    } cases[] = {
        {0, u"こ", typing, 0},
        {1, u"こ", typing, 3},
        {4, u"こ", typing, 0},       // round past the last
        {4, u"こ", onward, -1},      // not without LVFI_WRAP
        {2, u"ap", onward, 2},       // without case
        {0, u"ap", whole, 2},        // the whole text, not "apple"
        {3, u"APPLE", whole, 1},
        {0, u"app", whole, -1},
        {-1, u"b", typing, 4},       // no start: the first row
        {0, u"", typing, -1},
        {0, u"x", typing, -1},
        {0, u"こ", listFindOf(LVFI_PARAM), -1},
    };
    // The start row itself is tried first: from 2, "ap" finds row 2. From 4, "こ" does not fit
    // "banana", so the wrapping search goes round to row 0 while the other gives -1.
    for (const auto& c : cases) {
        EXPECT_EQ(findEntry(store, c.start, c.text, c.find, upper), c.found)
            << c.start << " " << std::string(c.text.begin(), c.text.end());
    }
    // A store without rows must give -1 even when wrapping is asked for.
    EXPECT_EQ(findEntry(text::EntryStore(), 0, u"a", typing, upper), -1);
}

} // namespace
} // namespace zembrel::platform::win32
