#include "platform/qt/qt_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zembrel::platform::qt {

namespace {

// Enter presses the focused button, as Space does, the way Windows and GTK programs have it; a
// QPushButton does that only as a dialog's default button, which these are not.
class EnterButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            if (!event->isAutoRepeat())
                click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

QtButton::QtButton(std::size_t control, const QString& caption, QWidget* parent)
    : EventSource(control), button_(new EnterButton(parent))
{
    // Captions hold no '&', which the button would take for the mark of a shortcut.
    button_->setText(caption);
    button_->setAutoDefault(false);
    button_->setDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { raise(ControlEvent::Pressed); });
}

} // namespace zembrel::platform::qt
