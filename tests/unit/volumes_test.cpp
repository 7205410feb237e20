/*
 * Checks how mounted volumes are read and chosen: which mounts are offered for browsing, which
 * volume a folder lies on, and how mount lines and device labels are unescaped. Each function is
 * called with fixed strings, so the results do not depend on the machine's own mounts.
 */
#include "platform/qt/volumes.h"

#include <gtest/gtest.h>

namespace zembrel::platform::qt {
namespace {

TEST(Volumes, OnlyThoseAPersonBrowsesAreListed)
{
    struct Case {
        const char* root;
        const char* type;
        bool browsable;
    };
    // Neither column decides alone: /home and /boot share ext4 but differ in the verdict, and
    // /run/media is listed while /run/user is not.
    const Case cases[] = {
        {"/", "ext4", true},           {"/", "overlay", true},
        {"/home", "ext4", true},       {"/data", "xfs", true},
        {"/media/usb", "vfat", true},  {"/run/media/me/STICK", "exfat", true},
        {"/mnt/share", "cifs", true},  {"/net/home", "nfs4", true},
        {"/boot", "ext4", false},      {"/boot/efi", "vfat", false},
        {"/snap/core/1", "squashfs", false}, {"/run/user/1000", "tmpfs", false},
        {"/run/credentials", "ramfs", false}, {"/tmp", "tmpfs", false},
        {"/dev/shm", "tmpfs", false},  {"/var/lib/docker/x", "ext4", false},
        {"/mediathek", "ext4", true},  // only whole folder names count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBrowsableVolume(QString::fromLatin1(c.root), QString::fromLatin1(c.type)), c.browsable)
            << c.root << " " << c.type;
    }
}

TEST(Volumes, AFolderBelongsToTheDeepestVolumeHoldingIt)
{
    const QList<Volume> volumes{{QStringLiteral("/"), {}},
                                {QStringLiteral("/home"), QStringLiteral("HOME")},
                                {QStringLiteral("/home/me/usb"), {}}};
    EXPECT_EQ(volumeRootOf(volumes, QStringLiteral("/home/me/lists")), QStringLiteral("/home"));
    EXPECT_EQ(volumeRootOf(volumes, QStringLiteral("/home/me/usb/x")), QStringLiteral("/home/me/usb"));
    // The path starts with the letters of /home, but no slash follows them, so the root volume
    // holds it.
    EXPECT_EQ(volumeRootOf(volumes, QStringLiteral("/homework")), QStringLiteral("/"));
    EXPECT_EQ(volumeRootOf(volumes, QStringLiteral("/home")), QStringLiteral("/home"));
}

TEST(Volumes, MountInfoGivesEachMountsFolderTypeAndSource)
{
    // Spaces and backslashes come as octal escapes, 040 for a space and 134 for a backslash; the
    // doubled backslash is C++ spelling. The last two lines lack the lone dash before the type and
    // are dropped, so six lines give four mounts. The proc mount stays, as parsing does not filter
    // by type.
    const std::string mountinfo =
        "22 1 0:21 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 0:25 / /media/me/My\\040Stick rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
        "31 22 0:26 / /mnt/back\\134slash rw - fuse.sshfs me@host:/srv rw\n"
        "32 22 0:27 / /proc rw - proc proc rw\n"
        "broken line\n"
        "33 22 0:28 / /no/dash rw shared:9 ext4 /dev/x\n";
    const auto mounts = parseMountInfo(mountinfo);
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].root, "/");
    EXPECT_EQ(mounts[0].type, "ext4");
    EXPECT_EQ(mounts[0].source, "/dev/sda1");
    EXPECT_EQ(mounts[1].root, "/media/me/My Stick"); // optional fields of any number
    EXPECT_EQ(mounts[1].type, "vfat");
    EXPECT_EQ(mounts[2].root, "/mnt/back\\slash");
    EXPECT_EQ(mounts[2].source, "me@host:/srv");
    EXPECT_EQ(mounts[3].type, "proc");
}

TEST(Volumes, LabelsAreReadAsUdevSpellsThem)
{
    EXPECT_EQ(decodeLabel("DATA"), "DATA");
    EXPECT_EQ(decodeLabel("My\\x20Stick"), "My Stick");
    EXPECT_EQ(decodeLabel("a\\x2fb"), "a/b");
    // An escape needs two hex digits, so one cut short stays as written.
    EXPECT_EQ(decodeLabel("cut\\x2"), "cut\\x2");
    // Escapes stand for bytes, not characters: these nine join into three UTF-8 characters of
    // three bytes each.
    EXPECT_EQ(decodeLabel("\\xe3\\x83\\x87\\xe3\\x83\\xbc\\xe3\\x82\\xbf"), "データ");
}

} // namespace
} // namespace zembrel::platform::qt
