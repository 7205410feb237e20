#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure.h"

// Everything the user reads in a report, in one place: the sentences saying what went wrong and
// the report's text around them. The backends add only the system's own words and show the box.
namespace zembrel::platform::message {

inline constexpr std::u16string_view kCannotOpenFolder = u"フォルダーを開けませんでした。";
inline constexpr std::u16string_view kCannotOpenFile = u"ファイルを開けませんでした。";
inline constexpr std::u16string_view kNotARegularFile = u"通常のファイルではないので開けませんでした。";
inline constexpr std::u16string_view kCannotReadFile = u"ファイルを読み込めませんでした。";
inline constexpr std::u16string_view kCannotResolvePath = u"パスを解釈できませんでした。";
inline constexpr std::u16string_view kCannotCreateWindow = u"ウィンドウを作れませんでした。";
inline constexpr std::u16string_view kNoMemoryForClipboard = u"クリップボードに渡すメモリが足りません。";
inline constexpr std::u16string_view kClipboardBusy =
    u"クリップボードを開けませんでした。ほかのプログラムが使っています。";
inline constexpr std::u16string_view kCannotWriteClipboard = u"クリップボードに書き込めませんでした。";
inline constexpr std::u16string_view kOutOfMemory = u"メモリが足りません。";

// The converter knows no character set of that name.
std::u16string unknownCharset(std::string_view charset);
// The system's code page is one that list files cannot be read in.
std::u16string unreadableCodePage(unsigned codePage);
// A file larger than the program reads; limit in bytes.
std::u16string fileTooLarge(std::uint64_t limit);
// An entry as a report names it: "path（N 行目）".
std::u16string lineOf(std::u16string_view path, std::size_t line);
// An entry longer than the entry box takes.
std::u16string tooLongForEntryBox(std::size_t limit);

// A name as a report shows it: a character that would break the line, vanish or turn the text
// around (C0 and C1 controls, DEL, the line and paragraph separators, the bidirectional
// controls) as an escape ("\n", "\r", "\t", "\x1B", "\u202E"), and a lone surrogate as U+FFFD.
std::u16string escapedName(std::u16string_view name);
// The path escaped as escapedName does, in lines at most columns wide (a wide character counts
// two), so that no report box cuts its end away: each broken after a separator where that keeps
// it at least half full, otherwise at the width; never inside a character or an escape.
std::u16string shownPath(std::u16string_view path, std::size_t columns);
// How wide the lines of a path in a report are: they fit the narrowest report box either system
// makes for a long line.
inline constexpr std::size_t kReportPathColumns = 56;

// The report box's title.
inline constexpr std::u16string_view kReportTitle = u"Zembrel";

// The report's text: "エラー N", the description, and "対象: path" where there is a subject, the
// path as shownPath gives it.
std::u16string reportText(const Failure& failure);

} // namespace zembrel::platform::message

namespace zembrel::platform {

// A failure told as sentence, then, on a line of its own, the system's text for number where it
// has one.
[[noreturn]] void throwFailure(long number, std::u16string_view sentence, std::u16string_view systemText,
                               std::u16string_view subject = {});

// What memory running out is reported as.
Failure outOfMemoryFailure(long number, std::u16string_view systemText, std::u16string_view subject = {});

} // namespace zembrel::platform
