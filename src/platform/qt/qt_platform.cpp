#include "platform/qt/qt_platform.h"

#include <QApplication>

#include "platform/qt/clipboard_handover.h"
#include "platform/qt/qt_window.h"

namespace zembrel::platform::qt {

QtPlatform::QtPlatform()
{
    setPump(&pump_);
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
    return window;
}

int QtPlatform::run()
{
    const int status = QApplication::exec();
    keepClipboardAfterExit();
    return status;
}

} // namespace zembrel::platform::qt
