#include "platform/path_join.h"

#include <gtest/gtest.h>

namespace zembrel::platform {
namespace {

TEST(JoinPath, OneSeparatorBetweenFolderAndName)
{
    struct Case {
        std::u16string_view folder;
        char16_t separator;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {u"/home/user", u'/', u"/home/user/a.txt"},
        {u"/", u'/', u"/a.txt"},                      // a drive's root already ends with it
        {u"C:\\", u'\\', u"C:\\a.txt"},
        {u"C:\\lists", u'\\', u"C:\\lists\\a.txt"},
        {u"", u'/', u"/a.txt"},                       // no last character: not a separator
        // ソ is 0x83 0x5C in CP932; its second byte is "\" but the character is not.
        {u"C:\\ソ", u'\\', u"C:\\ソ\\a.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(c.folder, u"a.txt", c.separator), c.expected);
}

} // namespace
} // namespace zembrel::platform
