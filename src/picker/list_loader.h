#pragma once

#include <string>

#include "ui/form1.h"

namespace zembrel::picker {

// File1 file selected: the entry list shows the selected list file's lines, read afresh.
void onFile1Selected(ui::Form1& form);
// The full path of the list file selected in File1, which the entries come from.
std::u16string selectedListFile(ui::Form1& form);

} // namespace zembrel::picker
