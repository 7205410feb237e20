/*
 * Sorts Qt event types into kinds of input with one switch and keeps no state, so the answer
 * depends on the type alone.
 */
#include "platform/qt/qt_input_kind.h"

namespace zembrel::platform::qt {

InputKind inputKind(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress: return InputKind::ButtonPress;
    case QEvent::MouseButtonRelease: return InputKind::ButtonRelease;
    // Qt sends a double click in place of the second press, so two quick clicks come out as
    // ButtonPress, ButtonRelease, Acting, ButtonRelease.
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu: return InputKind::Acting;
    case QEvent::MouseMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: return InputKind::Tracking;
    // A type not listed above counts as no input.
    default: return InputKind::None;
    }
}

} // namespace zembrel::platform::qt
