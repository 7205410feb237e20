#include "platform/qt/qt_focus_ring.h"

#include <QApplication>
#include <QFocusFrame>
#include <QWidget>

namespace zembrel::platform::qt {

void keepFocusRing(QWidget* window, QWidget* first)
{
    // QFocusFrame sits outside the control, in the gap the layout leaves around each one, and
    // is left out of what screen readers see.
    auto* ring = new QFocusFrame(window);
    ring->setWidget(first);
    QObject::connect(qApp, &QApplication::focusChanged, ring, [ring, window](QWidget*, QWidget* now) {
        if (now != nullptr && now->parentWidget() == window)
            ring->setWidget(now);
    });
}

} // namespace zembrel::platform::qt
