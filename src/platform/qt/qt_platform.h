#pragma once

#include "platform/platform.h"
#include "platform/qt/qt_system.h"

class QWidget;

namespace zembrel::platform::qt {

// The Qt 6 Widgets backend; a QApplication must exist for its whole life.
class QtPlatform final : public Platform {
public:
    QtSystem& system() override { return system_; }
    std::unique_ptr<Window> createWindow(const WindowLayout& layout) override;
    int run() override;

private:
    void closeOnSignal();

    QtSystem system_;
    QWidget* window_ = nullptr;
};

} // namespace zembrel::platform::qt
