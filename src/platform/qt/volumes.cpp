#include "platform/qt/volumes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "platform/qt/file_name_codec.h"
#include "platform/qt/qt_text.h"
#include "platform/waiting.h"

namespace zembrel::platform::qt {

namespace {

// How long the list waits for the mounts' answers; well under what a window manager counts as a
// window that hangs.
constexpr auto kPatience = std::chrono::milliseconds(300);

bool isUnder(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// mountinfo writes a space, tab, line end and backslash in a field as \040, \011, \012, \134.
std::string unescapeOctal(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto begin = line.find_first_not_of(' ', at);
        if (begin == std::string_view::npos)
            break;
        auto end = line.find(' ', begin);
        if (end == std::string_view::npos)
            end = line.size();
        fields.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return fields;
}

std::string readWhole(const char* path)
{
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd == -1)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return text;
}

std::string canonical(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The labels udev names volumes by, by the device each names. Asks /dev only, never a mount.
std::map<std::string, QString> labelsByDevice()
{
    std::map<std::string, QString> labels;
    const std::string folder = "/dev/disk/by-label";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return labels;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const auto device = canonical(folder + '/' + entry->d_name);
        if (!device.empty())
            labels[device] = QString::fromUtf8(decodeLabel(entry->d_name));
    }
    ::closedir(dir);
    return labels;
}

// A mount answers when the system can tell its size; statvfs goes to the file system itself.
std::optional<std::u16string> answers(const std::string& root)
{
    struct statvfs status {};
    if (::statvfs(root.c_str(), &status) != 0)
        return std::nullopt;
    return std::u16string();
}

} // namespace

std::vector<Mount> parseMountInfo(std::string_view mountinfo)
{
    std::vector<Mount> mounts;
    while (!mountinfo.empty()) {
        const auto end = mountinfo.find('\n');
        const auto line = mountinfo.substr(0, end);
        mountinfo = end == std::string_view::npos ? std::string_view() : mountinfo.substr(end + 1);
        const auto fields = fieldsOf(line);
        // id, parent, device number, root within the file system, mount point, options, optional
        // fields up to "-", then type, source and the file system's options.
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 7 || dash - fields.begin() < 6 || fields.end() - dash < 3)
            continue;
        mounts.push_back({unescapeOctal(fields[4]), unescapeOctal(dash[1]), unescapeOctal(dash[2])});
    }
    return mounts;
}

std::string decodeLabel(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hexDigit(name[i + 2]) >= 0 &&
            hexDigit(name[i + 3]) >= 0) {
            out += static_cast<char>((hexDigit(name[i + 2]) << 4) | hexDigit(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

bool isBrowsableVolume(const QString& root, const QString& fileSystemType)
{
    static const QStringList pseudoTypes{
        QStringLiteral("tmpfs"),    QStringLiteral("devtmpfs"), QStringLiteral("ramfs"),
        QStringLiteral("squashfs"), QStringLiteral("efivarfs"), QStringLiteral("autofs"),
        QStringLiteral("proc"),     QStringLiteral("sysfs"),    QStringLiteral("devpts"),
        QStringLiteral("overlay"),  QStringLiteral("nsfs"),     QStringLiteral("fuse.portal"),
        QStringLiteral("cgroup"),   QStringLiteral("cgroup2"),  QStringLiteral("mqueue"),
        QStringLiteral("binfmt_misc"), QStringLiteral("rpc_pipefs"), QStringLiteral("rootfs"),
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
    // Read by hand rather than through QStorageInfo, which asks every mount for its size on the
    // calling thread, and would wait on one that does not answer for as long as it does not.
    const auto& codec = FileNameCodec::current();
    const auto labels = labelsByDevice();
    std::vector<Volume> candidates;
    std::vector<std::u16string> questions;
    std::map<std::u16string, std::string> natives;
    QString holderRoot;
    QString holderLabel;
    for (const auto& mount : parseMountInfo(readWhole("/proc/self/mountinfo"))) {
        const auto root = codec.decodeToQString(mount.root);
        const auto device = mount.source.starts_with("/dev/") ? canonical(mount.source) : std::string();
        const auto label = labels.contains(device) ? labels.at(device) : QString();
        if (isUnder(mustHold, root) && root.size() >= holderRoot.size()) {
            holderRoot = root;
            holderLabel = label;
        }
        if (!isBrowsableVolume(root, QString::fromUtf8(mount.type)))
            continue;
        candidates.push_back({root, label});
        questions.push_back(toU16(root));
        natives[toU16(root)] = mount.root;
    }
    const auto answered = askEach(
        questions,
        [natives](const std::u16string& root) {
            const auto native = natives.find(root);
            return native == natives.end() ? std::nullopt : answers(native->second);
        },
        kPatience);
    QList<Volume> volumes;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (answered[i].answered && answered[i].text.has_value())
            volumes.append(candidates[i]);
    }
    // Its label is udev's, so the holder has it even where the mount did not answer.
    if (!holderRoot.isEmpty() && volumeRootOf(volumes, mustHold) != holderRoot)
        volumes.append({holderRoot, holderLabel});
    if (std::none_of(volumes.begin(), volumes.end(),
                     [](const Volume& v) { return v.root == QLatin1String("/"); }))
        volumes.append({QStringLiteral("/"), {}});
    // Of several mounts on one folder the last is the one seen there.
    std::reverse(volumes.begin(), volumes.end());
    std::stable_sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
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
