#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

// Names exactly as the system has them (see FileNameCodec), sorted as a person expects, hidden
// entries (dot names) left out. Each reading throws Failure with failureText and the system's own
// text when the folder cannot be read.
namespace zembrel::platform::qt {

// The subfolders of path, links to folders included.
QStringList readSubfolders(const QString& path, std::u16string_view failureText);

// The regular files of path (links followed) whose names match pattern without regard to case;
// devices, pipes and sockets are never listed.
QStringList readFiles(const QString& path, const QString& pattern, std::u16string_view failureText);

} // namespace zembrel::platform::qt
