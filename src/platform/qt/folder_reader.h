#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

#include "platform/controls.h"

// Names exactly as the system has them (see FileNameCodec), hidden entries (dot names) left out.
namespace zembrel::platform::qt {

struct QtFolderListing final : FolderListing {
    std::u16string folder() const override;

    QString path;
    // Links to folders included; sorted as a person expects.
    QStringList subfolders;
    // Regular files, links to them included, as the system lists them: devices, pipes and
    // sockets are never files here.
    QStringList files;
};

// Reads path once for both lists, keeping the window alive meanwhile (platform::whileServing).
// Throws Failure with failureText and the system's own text when the folder cannot be read.
QtFolderListing readFolder(const QString& path, std::u16string_view failureText);
// The same on the calling thread, whatever it is.
QtFolderListing readFolderHere(const QString& path, std::u16string_view failureText);

// The files that match pattern without regard to case, sorted as a person expects.
QStringList matchingFiles(const QStringList& files, const QString& pattern);

} // namespace zembrel::platform::qt
