#pragma once

#include "platform/window.h"

class QWidget;

// What a screen reader learns of the window, through Qt's accessibility (AT-SPI on Linux).
namespace zembrel::platform::qt {

// Mends two of Qt's own accessible interfaces: a combo box is named by its accessible name (Qt
// names it by its current text on Linux) and holds its current text as its value and its text,
// and a plain top-level widget is a frame (Qt makes it a filler). Once per application is
// enough; calling it again does nothing.
void installAccessibleInterfaces();

// Gives widget the name and description that the layout gives the control.
void describeForScreenReaders(QWidget* widget, const ControlLayout& control);

} // namespace zembrel::platform::qt
