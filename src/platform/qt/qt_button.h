#pragma once

#include <QString>

#include "platform/event_source.h"

class QPushButton;
class QWidget;

namespace zembrel::platform::qt {

// A push button raises pressed, by mouse, by Space or by Enter.
class QtButton final : public EventSource {
public:
    QtButton(std::size_t control, const QString& caption, QWidget* parent);
    QPushButton* widget() const { return button_; }

private:
    QPushButton* button_;
};

} // namespace zembrel::platform::qt
