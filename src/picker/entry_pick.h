#pragma once

#include <string>

#include "ui/form1.h"

namespace zembrel::picker {

// List1 entry selected: the entry box holds the entry's text, replacing any edit.
void onList1Selected(ui::Form1& form);
// The selected entry as a report names it: its list file and line.
std::u16string selectedEntry(ui::Form1& form);
// Command1 pressed: the entry box's text, as it stands, goes to the clipboard.
void onCommand1Pressed(ui::Form1& form);

} // namespace zembrel::picker
