#include "platform/messages.h"

#include <string>

#include "text/file_name.h"
#include "text/utf8.h"

namespace zembrel::platform {

namespace {

// Numbers and character-set names are ASCII.
std::u16string ascii(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::u16string describe(std::u16string_view sentence, std::u16string_view systemText)
{
    std::u16string description(sentence);
    if (!systemText.empty()) {
        description += u'\n';
        description += systemText;
    }
    return description;
}

} // namespace

namespace message {

std::u16string unknownCharset(std::string_view charset)
{
    std::u16string text = u"文字コード「";
    text::decodeUtf8(charset, text);
    return text + u"」に対応していません。";
}

std::u16string unreadableCodePage(unsigned codePage)
{
    return u"このシステムのコード ページ " + ascii(std::to_string(codePage)) + u" ではファイルを読めません。";
}

std::u16string fileTooLarge(std::uint64_t limit)
{
    return u"このファイルは大きすぎるので読み込みません（" + ascii(std::to_string(limit >> 20)) +
        u" MB まで）。";
}

std::u16string lineOf(std::u16string_view path, std::size_t line)
{
    return std::u16string(path) + u"（" + ascii(std::to_string(line)) + u" 行目）";
}

std::u16string tooLongForEntryBox(std::size_t limit)
{
    return u"この項目は長すぎて入力欄に入りません（" + ascii(std::to_string(limit)) + u" 文字まで）。";
}

std::u16string reportText(const Failure& failure)
{
    auto text = u"エラー " + ascii(std::to_string(failure.number())) + u"\n\n" + failure.description();
    if (!failure.subject().empty())
        text += u"\n\n対象: " + text::displayName(failure.subject());
    return text;
}

} // namespace message

void throwFailure(long number, std::u16string_view sentence, std::u16string_view systemText,
                  std::u16string_view subject)
{
    throw Failure(number, describe(sentence, systemText), std::u16string(subject));
}

Failure outOfMemoryFailure(long number, std::u16string_view systemText, std::u16string_view subject)
{
    return Failure(number, describe(message::kOutOfMemory, systemText), std::u16string(subject));
}

} // namespace zembrel::platform
