#include "platform/qt/folder_reader.h"

#include <QCollator>
#include <QDir>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "platform/qt/file_name_codec.h"
#include "platform/qt/qt_text.h"
#include "platform/posix/system_error.h"
#include "platform/waiting.h"

namespace zembrel::platform::qt {

namespace {

[[noreturn]] void fail(int error, const QString& path, std::u16string_view text)
{
    posix::throwSystemFailure(error, text, toU16(path));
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

enum class Kind { Folder, File, Other };

// The listing says what each entry is; only a link (or an entry of a file system that does not
// say) is asked about, following the link, so a large folder costs no stat a name (50,000 names:
// 25 ms, against 90 to 130). A dangling link is neither.
Kind kindOf(int folder, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR: return Kind::Folder;
    case DT_REG: return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat status {};
        if (fstatat(folder, entry.d_name, &status, 0) != 0)
            return Kind::Other;
        return S_ISDIR(status.st_mode) ? Kind::Folder : S_ISREG(status.st_mode) ? Kind::File : Kind::Other;
    }
    default: return Kind::Other;
    }
}

QString decodedName(std::string_view bytes)
{
    // Most names are ASCII, which every character set names may be in spells alike.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return FileNameCodec::current().decodeToQString(bytes);
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

std::u16string QtFolderListing::folder() const
{
    return toU16(path);
}

QtFolderListing readFolder(const QString& path, std::u16string_view failureText)
{
    return whileServing([&] { return readFolderHere(path, failureText); });
}

QtFolderListing readFolderHere(const QString& path, std::u16string_view failureText)
{
    const std::unique_ptr<DIR, FolderCloser> folder(opendir(FileNameCodec::current().encode(path).c_str()));
    if (folder == nullptr)
        fail(errno, path, failureText);
    QtFolderListing listing;
    listing.path = path;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder.get());
        if (entry == nullptr)
            break;
        // A dot is a dot in every character set names may be in: hidden, and "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const auto kind = kindOf(dirfd(folder.get()), *entry);
        if (kind == Kind::Folder)
            listing.subfolders.append(decodedName(entry->d_name));
        else if (kind == Kind::File)
            listing.files.append(decodedName(entry->d_name));
    }
    if (errno != 0)
        fail(errno, path, failureText);
    sortForPeople(listing.subfolders);
    return listing;
}

QStringList matchingFiles(const QStringList& files, const QString& pattern)
{
    QStringList matching;
    if (pattern.isEmpty())
        return matching;
    const NameMatcher matcher(pattern);
    for (const auto& name : files) {
        // Matched as shown: a regular expression takes no lone surrogate.
        if (matcher.matches(displayName(name)))
            matching.append(name);
    }
    sortForPeople(matching);
    return matching;
}

} // namespace zembrel::platform::qt
