#include "platform/qt/volumes.h"

#include <QStorageInfo>

#include <algorithm>

namespace zembrel::platform::qt {

namespace {

bool isUnder(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool isBrowsableVolume(const QString& root, const QString& fileSystemType)
{
    static const QStringList pseudoTypes{
        QStringLiteral("tmpfs"),    QStringLiteral("devtmpfs"), QStringLiteral("ramfs"),
        QStringLiteral("squashfs"), QStringLiteral("efivarfs"), QStringLiteral("autofs"),
        QStringLiteral("proc"),     QStringLiteral("sysfs"),    QStringLiteral("devpts"),
        QStringLiteral("overlay"),  QStringLiteral("nsfs"),     QStringLiteral("fuse.portal"),
    };
    if (root == QLatin1String("/"))
        return true;
    if (pseudoTypes.contains(fileSystemType))
        return false;
    // Removable media are mounted below /run/media or /media; the rest of /run, and the
    // system's own mounts, are nothing a person opens a list file from.
    if (isUnder(root, QStringLiteral("/run/media")) || isUnder(root, QStringLiteral("/media")))
        return true;
    static const QStringList systemRoots{
        QStringLiteral("/boot"), QStringLiteral("/snap"), QStringLiteral("/run"),
        QStringLiteral("/dev"),  QStringLiteral("/proc"), QStringLiteral("/sys"),
        QStringLiteral("/var/lib"), QStringLiteral("/var/snap"), QStringLiteral("/tmp"),
    };
    return std::none_of(systemRoots.begin(), systemRoots.end(),
                        [&](const QString& system) { return isUnder(root, system); });
}

QList<Volume> browsableVolumes(const QString& mustHold)
{
    QList<Volume> volumes;
    QString holderRoot;
    QString holderLabel;
    for (const auto& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        const auto root = storage.rootPath();
        if (isUnder(mustHold, root) && root.size() > holderRoot.size()) {
            holderRoot = root;
            holderLabel = storage.name();
        }
        if (isBrowsableVolume(root, QString::fromLatin1(storage.fileSystemType())))
            volumes.append({root, storage.name()});
    }
    if (!holderRoot.isEmpty() && volumeRootOf(volumes, mustHold) != holderRoot)
        volumes.append({holderRoot, holderLabel});
    if (std::none_of(volumes.begin(), volumes.end(),
                     [](const Volume& v) { return v.root == QLatin1String("/"); }))
        volumes.append({QStringLiteral("/"), {}});
    std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
        return a.root < b.root; // "/" sorts first
    });
    volumes.erase(std::unique(volumes.begin(), volumes.end(),
                              [](const Volume& a, const Volume& b) { return a.root == b.root; }),
                  volumes.end());
    return volumes;
}

QString volumeRootOf(const QList<Volume>& volumes, const QString& path)
{
    QString best;
    for (const auto& volume : volumes) {
        if (isUnder(path, volume.root) && volume.root.size() > best.size())
            best = volume.root;
    }
    return best;
}

} // namespace zembrel::platform::qt
