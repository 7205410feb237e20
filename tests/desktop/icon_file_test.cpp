// The installed icon files show the very pictures the program has: the 32 x 32 picture the window
// uses and the 16 x 16 one drawn for small sizes, each at its size and enlarged by whole numbers
// only (16 and 48 from the small one, 32 to 256 from the other), and the SVG drawn as the large
// one's squares.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/app_icon.h"

namespace {

const QString kTheme = QStringLiteral(ZEMBREL_ICON_THEME);
const QString kId = QStringLiteral(ZEMBREL_APP_ID);

// The picture a size is made from: the one drawn at a size it is a whole multiple of.
zembrel::platform::Icon pictureFor(int size)
{
    return size % 32 == 0 ? zembrel::ui::appIcon() : zembrel::ui::appIconSmall();
}

// The picture's colour at (x, y) of an enlargement to `size`: the source pixel the target pixel
// lies in, as scripts/make-icons enlarges it.
std::uint32_t expectedPixel(int x, int y, int size)
{
    const auto icon = pictureFor(size);
    const auto drawn = static_cast<int>(icon.rows.size());
    EXPECT_EQ(size % drawn, 0) << "no whole enlargement to " << size;
    const auto row = icon.rows[static_cast<std::size_t>(y * drawn / size)];
    const char digit = row[static_cast<std::size_t>(x * drawn / size)];
    const int index = digit <= '9' ? digit - '0' : digit - 'a' + 10;
    return icon.palette[static_cast<std::size_t>(index)];
}

// Every pixel that differs, up to a few, as "x,y: got want".
std::string differences(const QImage& image, int size)
{
    std::string found;
    int count = 0;
    const auto argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            auto want = expectedPixel(x, y, size);
            auto got = static_cast<std::uint32_t>(argb.pixel(x, y));
            // Fully transparent is transparent whatever colour it carries.
            if (want >> 24 == 0 && got >> 24 == 0)
                continue;
            if (got != want && count++ < 5)
                found += QStringLiteral("%1,%2: %3 want %4; ")
                             .arg(x).arg(y).arg(got, 8, 16, QLatin1Char('0')).arg(want, 8, 16, QLatin1Char('0'))
                             .toStdString();
        }
    }
    if (count > 5)
        found += std::to_string(count) + " pixels in all";
    return found;
}

TEST(InstalledIcons, EachPngIsThePictureAtItsSize)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const auto path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(kTheme).arg(size).arg(kId);
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << "cannot read " << path.toStdString();
        ASSERT_EQ(image.size(), QSize(size, size)) << path.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << path.toStdString();
        EXPECT_EQ(differences(image, size), "") << path.toStdString();
    }
}

TEST(InstalledIcons, TheSmallPictureIsSquareInThePalette)
{
    const auto icon = zembrel::ui::appIconSmall();
    ASSERT_EQ(icon.rows.size(), 16U);
    for (const auto row : icon.rows) {
        ASSERT_EQ(row.size(), 16U);
        EXPECT_EQ(row.find_first_not_of("0123456789abcdef"), std::string_view::npos) << row;
    }
}

TEST(InstalledIcons, SvgRendersAsThePicture)
{
    // Rendered by librsvg, which desktops use for SVG icons. At whole multiples of 32 every
    // square falls on whole pixels, so the rendering must match exactly.
    const auto svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(kTheme, kId);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (int size : {32, 64, 256}) {
        const auto png = out.filePath(QStringLiteral("%1.png").arg(size));
        QProcess render;
        render.start(QStringLiteral("rsvg-convert"),
                     {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"), QString::number(size),
                      QStringLiteral("-o"), png, svg});
        ASSERT_TRUE(render.waitForFinished(20000)) << "rsvg-convert did not run (scripts/install-deps test)";
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        QImage image(png);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(differences(image, size), "") << "SVG at " << size;
    }
}

} // namespace
