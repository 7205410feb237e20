#pragma once

#include <QList>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace zembrel::platform::qt {

struct Volume {
    QString root;  // as the folder list takes it
    QString label; // may be empty
};

// One line of /proc/self/mountinfo: where a file system is mounted, its type and what it is
// mounted from, as the system's bytes.
struct Mount {
    std::string root;
    std::string type;
    std::string source;
};

// The mounts that mountinfo (the text of /proc/self/mountinfo) lists, in its order; lines it
// cannot read are left out.
std::vector<Mount> parseMountInfo(std::string_view mountinfo);

// A volume label as udev spells it in a name under /dev/disk/by-label ("My\x20Stick").
std::string decodeLabel(std::string_view name);

// Whether a mounted volume is one a person browses: the root, home or data volumes, removable
// and network media; not pseudo, boot, snap or sandbox file systems.
bool isBrowsableVolume(const QString& root, const QString& fileSystemType);

// The browsable volumes, the root first, then by root path; always including the one that holds
// mustHold. Each is asked whether it answers, all side by side and for a moment only: one that
// fails is left out, and so is one that does not answer in time (the one holding mustHold is
// listed all the same, without its label), so a hung mount never holds up the window.
QList<Volume> browsableVolumes(const QString& mustHold);

// The root of the volume among volumes that holds path: the longest root that is a whole-folder
// prefix of path. Empty when none does.
QString volumeRootOf(const QList<Volume>& volumes, const QString& path);

} // namespace zembrel::platform::qt
