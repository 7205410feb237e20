#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace zembrel::platform::qt {

// Names exactly as the system has them (see FileNameCodec), sorted as a person expects.
struct FolderContents {
    QStringList folders;
    QStringList files;
};

// Reads one folder, leaving out hidden entries (dot names). Files are regular files (links
// followed) whose names match pattern without regard to case; devices, pipes and sockets are
// never listed. Throws Failure with failureText and the system's own text.
FolderContents readFolder(const QString& path, const QString& pattern, std::u16string_view failureText);

} // namespace zembrel::platform::qt
