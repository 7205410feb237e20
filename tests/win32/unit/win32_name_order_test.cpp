#include "platform/win32/win32_name_order.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zembrel::platform::win32 {
namespace {

std::vector<std::u16string> sortedBySystem(std::vector<std::u16string> names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()),
                              reinterpret_cast<const wchar_t*>(b.c_str())) < 0;
    });
    return names;
}

// Names a folder may hold: short 8.3 forms and the long names they stand for, names alike but
// for case (which keep the order added) or for zeros before a number, numbers of every length,
// names outside ASCII and outside the code page, and names beyond the basic plane.
const std::vector<std::u16string> kNames{
    u"OLD~1.TXT",  u"old.txt2",    u"old.txt",     u"Old.TXT",     u"LIST-1~1.TXT", u"list-10.txt",
    u"list-2.txt", u"list-010.txt", u"list-02.txt", u"List-2.txt",  u"list-.txt",    u"list.txt",
    u"a.txt",      u"A.txt",       u"a.TXT",       u"_a.txt",      u"-a.txt",       u"a b.txt",
    u"ab.txt",     u"a1b.txt",     u"a01b.txt",    u"a10b.txt",    u"9.txt",        u"10.txt",
    u"0.txt",      u"00.txt",      u"99999999999999999999.txt",    u"日本.txt",     u"日本語.txt",
    u"メモ.txt",   u"ﾒﾓ.txt",      u"résumé.txt",  u"resume.txt",  u"Ärger.txt",    u"arger.txt",
    u"ǅ.txt",      u"Ωmega.txt",   u"ωmega.txt",   u"ÿ.txt",       u"\U0001F600.txt", u"\U0001F601.txt",
    u"ꙮ.txt",      u"ಠ_ಠ.txt",     u"x"};

// Each stretch length, from one name a stretch to more than the names: the stretches sorted and
// merged on their threads, the last names sorted in pieces, the runs merged in pieces side by
// side, give the order of one stable sort of all names.
TEST(Win32NameSorterTest, SortsAsOneStableSortOfAllWould)
{
    std::vector<std::u16string> many;
    unsigned seed = 2024;
    for (int i = 0; i < 6000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const auto digit = static_cast<char16_t>(u'0' + (seed >> 20) % 3);
        many.push_back(kNames[(seed >> 8) % kNames.size()] + std::u16string(1, digit));
    }
    for (const std::size_t stretch : {1u, 3u, 7u, 64u, 1000u, 4096u, 100000u}) {
        for (const std::vector<std::u16string>* names : {&kNames, &std::as_const(many)}) {
            NameSorter sorter(stretch);
            for (const auto& name : *names)
                sorter.add(name);
            EXPECT_EQ(sorter.finish(), sortedBySystem(*names)) << "stretches of " << stretch << ", "
                                                               << names->size() << " names";
        }
    }
}

TEST(Win32NameSorterTest, SortsNoNamesAndOne)
{
    EXPECT_TRUE(NameSorter().finish().empty());
    NameSorter one;
    one.add(u"only.txt");
    EXPECT_EQ(one.finish(), std::vector<std::u16string>{u"only.txt"});
}

// A listing that fails half way leaves its sorter unfinished: its threads end with it.
TEST(Win32NameSorterTest, EndsItsThreadsWhenLeftUnfinished)
{
    for (int round = 0; round < 3; ++round) {
        NameSorter sorter(16);
        for (int i = 0; i < 5000; ++i)
            sorter.add(kNames[static_cast<std::size_t>(i) % kNames.size()]);
    }
    SUCCEED();
}

} // namespace
} // namespace zembrel::platform::win32
