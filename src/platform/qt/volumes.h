#pragma once

#include <QList>
#include <QString>

namespace zembrel::platform::qt {

struct Volume {
    QString root;  // as the folder list takes it
    QString label; // may be empty
};

// Whether a mounted volume is one a person browses: the root, home or data volumes, removable
// and network media; not pseudo, boot, snap or sandbox file systems.
bool isBrowsableVolume(const QString& root, const QString& fileSystemType);

// The browsable volumes, the root first, then by root path; always including the one that holds
// mustHold.
QList<Volume> browsableVolumes(const QString& mustHold);

// The root of the volume among volumes that holds path: the longest root that is a whole-folder
// prefix of path. Empty when none does.
QString volumeRootOf(const QList<Volume>& volumes, const QString& path);

} // namespace zembrel::platform::qt
