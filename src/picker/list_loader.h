#pragma once

#include "ui/form1.h"

namespace zembrel::picker {

// File1 file selected: the entry list shows the selected list file's lines, read afresh.
void onFile1Selected(ui::Form1& form);

} // namespace zembrel::picker
