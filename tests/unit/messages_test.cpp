// The report as the user reads it, and the entry box's limit: the same on both backends.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/entry_box_limit.h"

namespace zembrel::platform {
namespace {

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

TEST(EntryBoxLimit, TakesUpToTheLimitAndRefusesOneMore)
{
    const std::u16string longest(kEntryBoxMaxUnits, u'ア');
    EXPECT_NO_THROW(requireFitsEntryBox(longest, 7));
    try {
        requireFitsEntryBox(longest + u'ア', 7);
        ADD_FAILURE() << "a longer text was taken";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 7);
        EXPECT_EQ(failure.subject(), u"");
    }
}

} // namespace
} // namespace zembrel::platform
