#include "platform/qt/folder_reader.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/messages.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/system_error.h"

namespace zembrel::platform::qt {

namespace {

[[noreturn]] void fail(const std::error_code& error, const QString& path, std::u16string_view text)
{
    throwFailure(error.value(), text, systemErrorText(error.value()), toU16(path));
}

QCollator collatorForPeople()
{
    // The C locale's collation compares code points, which puts "10" before "9".
    const auto locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void sortForPeople(QStringList& names)
{
    // Opening a collator costs more than sorting a folder: one serves the whole run.
    static const QCollator collator = collatorForPeople();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

} // namespace

FolderContents readFolder(const QString& path, const QString& pattern, std::u16string_view failureText)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(fs::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        fail(error, path, failureText);

    FolderContents contents;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        const auto name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
        if (name.startsWith(QLatin1Char('.')))
            continue;
        std::error_code statusError;
        const auto status = it->status(statusError); // follows links; a dangling one is skipped
        if (fs::is_directory(status))
            contents.folders.append(name);
        else if (fs::is_regular_file(status) && !pattern.isEmpty() && QDir::match(pattern, name))
            contents.files.append(name);
    }
    if (error)
        fail(error, path, failureText);
    sortForPeople(contents.folders);
    sortForPeople(contents.files);
    return contents;
}

} // namespace zembrel::platform::qt
