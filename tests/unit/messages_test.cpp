// The report as the user reads it, and the entry box's limit: the same on both backends.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/entry_box_limit.h"

namespace zembrel::platform {
namespace {

// Turns the exception from throwFailure into a value that a test can inspect. When nothing is
// thrown, ADD_FAILURE marks the test as failed but lets the function go on to its last return.
// FAIL would not compile here, because it returns without a value.
Failure caught(long number, std::u16string_view sentence, std::u16string_view systemText,
               std::u16string_view subject = {})
{
    try {
        throwFailure(number, sentence, systemText, subject);
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "nothing thrown";
    return Failure(0, {});
}

TEST(Report, NumberSentenceSystemTextAndSubject)
{
    const auto failure = caught(2, message::kCannotOpenFile, u"No such file or directory", u"/a/b.txt");
    EXPECT_EQ(message::reportText(failure),
              u"エラー 2\n\nファイルを開けませんでした。\nNo such file or directory\n\n対象: /a/b.txt");
}

TEST(Report, WithoutSubjectOrSystemTextNothingDangles)
{
    // The expected text spells kEntryBoxMaxUnits out as 100000, so a change of the limit must
    // change this string too.
    const auto failure = caught(122, message::tooLongForEntryBox(kEntryBoxMaxUnits), {});
    EXPECT_EQ(message::reportText(failure), u"エラー 122\n\nこの項目は長すぎて入力欄に入りません（100000 文字まで）。");
}

TEST(Report, OutOfMemory)
{
    EXPECT_EQ(message::reportText(outOfMemoryFailure(12, u"Cannot allocate memory")),
              u"エラー 12\n\nメモリが足りません。\nCannot allocate memory");
}

TEST(Report, SentencesNamingWhatTheSystemHas)
{
    EXPECT_EQ(message::unknownCharset("NO-SUCH-42"), u"文字コード「NO-SUCH-42」に対応していません。");
    EXPECT_EQ(message::unreadableCodePage(65001), u"このシステムのコード ページ 65001 ではファイルを読めません。");
}

TEST(Report, NamesShowEveryCharacterVisibly)
{
    struct Case {
        std::u16string name;
        std::u16string shown;
    };
    // The third name needs its explicit length of 11 (3 + 4 control characters + 4), because the
    // literal holds a NUL that would otherwise end it. In the last name the complete pair for
    // U+1F600 passes through, while the lone low surrogate 0xDC83 becomes U+FFFD.
    const Case cases[] = {
        {u"/a/plain 顔.txt", u"/a/plain 顔.txt"},
        {u"/a/new\nline\r\t.txt", u"/a/new\\nline\\r\\t.txt"},
        {std::u16string(u"/a/\0\x1B\x7F\x85.txt", 11), u"/a/\\x00\\x1B\\x7F\\x85.txt"},
        {u"/a/\u2028\u2029\u202Etxt.exe", u"/a/\\u2028\\u2029\\u202Etxt.exe"},
        {u"/a/\U0001F600\xDC83.txt", u"/a/\U0001F600\uFFFD.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message::escapedName(c.name), c.shown);
}

TEST(Report, LongPathsWrapAndKeepTheirEnd)
{
    struct Case {
        const char* name;
        std::u16string path;
        std::u16string shown;
    };
    // All cases use a width of 10 columns. "/abc/def/" takes 9, so the name after it moves to a
    // new line. "/a/" would leave 7 columns empty, so that path is cut at column 10 instead. Nine
    // letters plus a two-column emoji or a two-character escape would make 11, so the last one
    // moves down whole.
    const Case cases[] = {
        {"fits", u"/me/a.txt", u"/me/a.txt"},
        {"exactly the width", u"/abcdefghi", u"/abcdefghi"},
        {"broken after the last separator", u"/abc/def/ghijk.txt", u"/abc/def/\nghijk.txt"},
        {"a separator too early is not used", u"/a/bcdefghijklm", u"/a/bcdefgh\nijklm"},
        {"one long name", u"abcdefghijklmnopqrstuvwxyz", u"abcdefghij\nklmnopqrst\nuvwxyz"},
        {"wide characters count two", u"あいうえおか", u"あいうえお\nか"},
        {"a pair is never cut", u"abcdefghi😀", u"abcdefghi\n😀"},
        {"an escape is never cut", u"abcdefghi\n", u"abcdefghi\n\\n"},
        {"windows separators", u"C:\\abc\\defg\\hij.txt", u"C:\\abc\\\ndefg\\\nhij.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message::shownPath(c.path, 10), c.shown) << c.name;
    // In a report, at the width both systems' boxes show.
    const std::u16string name(247, u'a');
    const auto failure = caught(2, message::kCannotOpenFile, {}, u"/tmp/" + name + u".txt");
    const auto text = message::reportText(failure);
    // The label before the path is 4 UTF-16 units long, and everything after it is the wrapped
    // path.
    const auto subject = text.substr(text.find(u"対象: ") + 4);
    std::u16string joined;
    // The last line has no newline, so min() turns npos into the text's size, and the step to end
    // + 1 then passes the size and ends the loop.
    for (std::size_t at = 0; at <= subject.size();) {
        const auto end = std::min(subject.find(u'\n', at), subject.size());
        // The path is plain ASCII, so units and columns are the same number here.
        EXPECT_LE(end - at, message::kReportPathColumns);
        joined += subject.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_EQ(joined, u"/tmp/" + name + u".txt");
    EXPECT_TRUE(subject.ends_with(u"aaa.txt"));
}

TEST(EntryBoxLimit, TakesUpToTheLimitAndRefusesOneMore)
{
    // The limit counts UTF-16 units, and this kana is one unit, so the string is exactly at the
    // limit.
    const std::u16string longest(kEntryBoxMaxUnits, u'ア');
    EXPECT_NO_THROW(requireFitsEntryBox(longest, 7));
    try {
        // The 7 is an arbitrary error number that must come back unchanged in the failure.
        requireFitsEntryBox(longest + u'ア', 7);
        ADD_FAILURE() << "a longer text was taken";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 7);
        EXPECT_EQ(failure.subject(), u"");
    }
}

} // namespace
} // namespace zembrel::platform
