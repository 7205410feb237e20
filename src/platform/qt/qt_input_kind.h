#pragma once

#include <QEvent>

// Which of a widget's events are the user's input, for the filters that hold input back from a
// window while the program cannot take it (a wait on the file system, an open report).
namespace zembrel::platform::qt {

enum class InputKind {
    None, // not input: painting, focus, a close request, the window system's own
    ButtonPress, // a mouse button pressed on the widget
    ButtonRelease, // a mouse button released on it
    Acting, // any other input that acts on the widget: keys, the wheel, a double click, drops, touch
    Tracking, // input that only moves the pointer: mouse motion, a tablet's pen, the window's frame
};

// The kind of input an event of type is (None for an event that is no input).
InputKind inputKind(QEvent::Type type);

} // namespace zembrel::platform::qt
