#include "text/entry_store.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrel::text {
namespace {

TEST(EntryStore, KeepsEveryEntryAcrossBlocksInOrder)
{
    EntryStore store;
    store.append(u"");
    // Longer than a block, then enough short entries to need several blocks.
    const std::u16string huge(3u << 20, u'x');
    store.append(huge);
    for (int i = 0; i < 300000; ++i)
        store.append(std::u16string(u"entry ") + static_cast<char16_t>(u'A' + i % 26));
    ASSERT_EQ(store.size(), 300002u);
    EXPECT_EQ(store.at(0), u"");
    EXPECT_EQ(store.at(1), huge);
    EXPECT_EQ(store.at(2), u"entry A");
    EXPECT_EQ(store.at(300001), u"entry " + std::u16string(1, static_cast<char16_t>(u'A' + 299999 % 26)));

    store.clear();
    EXPECT_EQ(store.size(), 0u);
    store.append(u"again");
    EXPECT_EQ(store.at(0), u"again");
}

} // namespace
} // namespace zembrel::text
