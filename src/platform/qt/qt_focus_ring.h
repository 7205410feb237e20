#pragma once

class QWidget;

namespace zembrel::platform::qt {

// Draws a ring around whichever control of window has the keyboard focus, starting on first,
// whether or not it holds anything: the styles' own marks are faint, missing on an empty list,
// and hidden until the first Tab. The ring stays on the window's focused control while another
// window (a report, the drive list's drop-down) has the focus, since that is where it returns.
void keepFocusRing(QWidget* window, QWidget* first);

} // namespace zembrel::platform::qt
