#pragma once

#include <windows.h>

namespace zembrel::platform::win32 {

// The first Up or Down in a list view with nothing selected picks its first row, as a click on
// it would; afterwards the arrows move on from the selected row as usual. (A list view left
// alone ignores Up when no row has the focus, and may start Down from a row it was left on.)
void pickFirstRowOnFirstArrow(HWND listView);

} // namespace zembrel::platform::win32
