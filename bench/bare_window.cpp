// The reference for start-up: a plain window with the same seven standard widgets at the same
// places as Zembrel's, showing nothing, built with the same Qt. It runs until it is ended.

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <vector>

#include "layout_pixels.h"
#include "ui/form1.h"

namespace {

// Qt's device-independent pixels: the layout at 96 dpi, as the real window converts it.
QRect pixels(const zembrel::platform::TwipsRect& rect)
{
    const auto place = zembrel::test_data::pixelsAt(rect, 96);
    return {place.left, place.top, place.width, place.height};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const auto& layout = zembrel::ui::form1Layout();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(zembrel::test_data::pixelsAt(layout.clientWidth, 96),
                  zembrel::test_data::pixelsAt(layout.clientHeight, 96));
    // In the real window's order; the buttons carry its captions, so that both windows look up
    // the same fonts for them.
    const std::vector<QWidget*> widgets{new QComboBox(&window),      new QTreeWidget(&window),
                                        new QListWidget(&window),    new QListView(&window),
                                        new QPlainTextEdit(&window), new QPushButton(&window),
                                        new QPushButton(&window)};
    for (std::size_t i = 0; i < widgets.size() && i < layout.controls.size(); ++i) {
        const auto& control = layout.controls[i];
        widgets[i]->setGeometry(pixels(control.rect));
        if (auto* button = qobject_cast<QPushButton*>(widgets[i]))
            button->setText(QString::fromUtf16(control.caption.data(), static_cast<qsizetype>(control.caption.size())));
    }
    window.show();
    return QApplication::exec();
}
