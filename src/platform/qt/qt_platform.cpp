#include "platform/qt/qt_platform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QThreadPool>
#include <QWidget>

#include "platform/qt/clipboard_handover.h"
#include "platform/qt/ending_signals.h"
#include "platform/qt/qt_list_fonts.h"
#include "platform/qt/qt_window.h"

namespace zembrel::platform::qt {

QtPlatform::QtPlatform()
{
    setPump(&pump_);
    // Qt's raster engine hands a large fill (the gradient of a long list's scroll bar) to the
    // global thread pool in pieces, up to a thread per processor, each started afresh after it
    // has idled half a minute: a long list's first paint waited for a dozen thread starts. One
    // thread, kept for the whole run, does those fills as well for this window.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

QtPlatform::~QtPlatform()
{
    setPump(nullptr);
}

std::unique_ptr<Window> QtPlatform::createWindow(const WindowLayout& layout)
{
    auto window = std::make_unique<QtWindow>(layout);
    system_.setReportParent(window->widget());
    pump_.setWindow(window->widget());
    window_ = window->widget();
    // What the first list would wait for otherwise: its fonts, and the code page's table. A
    // code page that cannot be read is reported when a list needs it.
    const auto* list = window->widget()->findChild<QAbstractItemView*>();
    const auto font = list != nullptr ? list->font() : window->widget()->font();
    loadListFontsAfterFirstPaint(window->widget(), font, [this] {
        try {
            system_.legacyDecoder();
        } catch (...) {
        }
    });
    return window;
}

int QtPlatform::run()
{
    const EndingSignals ending([this] { closeOnSignal(); });
    const int status = QApplication::exec();
    keepClipboardAfterExit();
    return status;
}

// A signal that asks the program to end does what the close box does, so that both take the
// same way out. A report open in front waits for nobody: it closes as its OK would, and the
// window's close request then ends the program once the handler behind the report is done.
void QtPlatform::closeOnSignal()
{
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget != window_ && widget->isVisible())
            widget->close();
    }
    if (window_ != nullptr)
        window_->close();
}

} // namespace zembrel::platform::qt
