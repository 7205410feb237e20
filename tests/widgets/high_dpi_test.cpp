// Every control draws its whole frame at the scale factor the tests run with: 100 % by default,
// and 125 %, 150 % and 200 % in runs of their own (QT_SCALE_FACTOR), where a fractional factor
// puts a frame's last logical pixel and a child's first on the same device pixel.
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_window.h"
#include "ui/form1.h"

namespace zembrel::testing {
namespace {

using HighDpi = WindowTest;

int lightness(QRgb pixel)
{
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// Whether the device pixels of one logical pixel-wide band along an edge hold a line clearly
// darker than the window around the control, across the middle half of that edge.
struct Edge {
    const char* name;
    bool horizontal; // a top or bottom edge
    bool far;        // bottom or right
};

bool drawn(const QImage& image, const QRect& control, const Edge& edge)
{
    const double scale = image.devicePixelRatio();
    const auto device = [scale](double logical) { return static_cast<int>(std::floor(logical * scale)); };
    // The band: the device pixels that the edge's logical pixel covers.
    const double at = edge.horizontal ? (edge.far ? control.y() + control.height() - 1 : control.y())
                                      : (edge.far ? control.x() + control.width() - 1 : control.x());
    const int from = device(at);
    const int to = std::max(from + 1, static_cast<int>(std::ceil((at + 1) * scale)));
    // Four logical pixels outside the edge: the window, beyond the focus ring.
    const double outside = edge.far ? at + 5 : at - 4;
    const int length = edge.horizontal ? control.width() : control.height();
    const int start = edge.horizontal ? control.x() : control.y();
    int marked = 0;
    int samples = 0;
    for (int along = start + length / 4; along < start + length * 3 / 4; along += 3, ++samples) {
        const int a = device(along + 0.5);
        int darkest = 255;
        for (int d = from; d < to; ++d)
            darkest = std::min(darkest, lightness(edge.horizontal ? image.pixel(a, d) : image.pixel(d, a)));
        const int around = lightness(edge.horizontal ? image.pixel(a, device(outside)) : image.pixel(device(outside), a));
        if (darkest < around - 24)
            ++marked;
    }
    return marked * 10 >= samples * 9;
}

TEST_F(HighDpi, EveryControlDrawsItsWholeFrame)
{
    // Enough entries for a scroll bar, which sits on the frame's right side.
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += "(｡･ω･｡) " + QByteArray::number(i) + "\n";
    writeFile(QStringLiteral("many.txt"), many);
    start();
    clickFile(QStringLiteral("many.txt"));
    entryBox()->setPlainText(QStringLiteral("text"));
    QCoreApplication::processEvents();

    auto& window = static_cast<platform::qt::QtWindow&>(application().window());
    const auto image = window.widget()->grab().toImage();
    const Edge edges[] = {{"top", true, false}, {"bottom", true, true}, {"left", false, false}, {"right", false, true}};
    for (std::size_t i = 0; i < ui::form1Layout().controls.size(); ++i) {
        const auto rect = window.controlWidget(i)->geometry();
        for (const auto& edge : edges)
            EXPECT_TRUE(drawn(image, rect, edge)) << "control " << i << ", " << edge.name << " edge, scale "
                                                  << image.devicePixelRatio();
    }
}

} // namespace
} // namespace zembrel::testing
