#include "platform/qt/qt_platform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

#include "platform/qt/clipboard_handover.h"
#include "platform/qt/qt_list_fonts.h"
#include "platform/qt/qt_window.h"

namespace zembrel::platform::qt {

std::unique_ptr<Window> QtPlatform::createWindow(const WindowLayout& layout)
{
    auto window = std::make_unique<QtWindow>(layout);
    system_.setReportParent(window->widget());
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
    const int status = QApplication::exec();
    keepClipboardAfterExit();
    return status;
}

} // namespace zembrel::platform::qt
