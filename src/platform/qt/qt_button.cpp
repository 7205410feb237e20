#include "platform/qt/qt_button.h"

#include <QPushButton>

namespace zembrel::platform::qt {

QtButton::QtButton(std::size_t control, const QString& caption, QWidget* parent)
    : EventSource(control), button_(new QPushButton(parent))
{
    // Captions hold no '&', which the button would take for the mark of a shortcut.
    button_->setText(caption);
    button_->setAutoDefault(false);
    button_->setDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { raise(ControlEvent::Pressed); });
}

} // namespace zembrel::platform::qt
