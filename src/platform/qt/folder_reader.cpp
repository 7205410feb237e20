#include "platform/qt/folder_reader.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "platform/qt/file_name_codec.h"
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
    // Opening a collator costs more than sorting a folder: one serves the whole run. Each name's
    // sort key is made once: comparing keys is a byte compare, where comparing names runs the
    // collation again for every pair (a folder of 50,000 names: 160 ms, against 30).
    static const QCollator collator = collatorForPeople();
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto& key : keys)
        sorted.append(std::move(names[key.second]));
    names = std::move(sorted);
}

// The name pattern as QDir::match takes it (several patterns apart by spaces or semicolons, case
// ignored), made into expressions once: QDir::match makes them again for every name, which
// costs 13 µs a name, most of the time of listing a large folder.
class NameMatcher {
public:
    explicit NameMatcher(const QString& pattern)
    {
        for (const auto& filter : QDir::nameFiltersFromString(pattern)) {
            expressions_.emplace_back(QRegularExpression::wildcardToRegularExpression(filter),
                                      QRegularExpression::CaseInsensitiveOption);
        }
    }

    bool matches(const QString& name) const
    {
        return std::any_of(expressions_.begin(), expressions_.end(),
                           [&name](const QRegularExpression& e) { return e.match(name).hasMatch(); });
    }

private:
    std::vector<QRegularExpression> expressions_;
};

} // namespace

FolderContents readFolder(const QString& path, const QString& pattern, std::u16string_view failureText)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto& codec = FileNameCodec::current();
    fs::directory_iterator it(fs::path(codec.encode(path)), error);
    if (error)
        fail(error, path, failureText);

    const NameMatcher matcher(pattern);
    FolderContents contents;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        const auto name = codec.decodeToQString(it->path().filename().native());
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // The listing says what each entry is; only a link is followed (a dangling one is skipped),
        // so a large folder costs no stat a name (50,000 names: 25 ms, against 90 to 130).
        std::error_code typeError;
        if (it->is_directory(typeError))
            contents.folders.append(name);
        // Matched as shown: a regular expression takes no lone surrogate.
        else if (it->is_regular_file(typeError) && !pattern.isEmpty() && matcher.matches(displayName(name)))
            contents.files.append(name);
    }
    if (error)
        fail(error, path, failureText);
    sortForPeople(contents.folders);
    sortForPeople(contents.files);
    return contents;
}

} // namespace zembrel::platform::qt
