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
    EXPECT_EQ(volumeRootOf(volumes, QStringLiteral("/homework")), QStringLiteral("/"));
    EXPECT_EQ(volumeRootOf(volumes, QStringLiteral("/home")), QStringLiteral("/home"));
}

} // namespace
} // namespace zembrel::platform::qt
