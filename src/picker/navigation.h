#pragma once

#include "ui/form1.h"

namespace zembrel::picker {

// Drive1 changed: the folder list follows the drive list (and, nested, the file list follows).
void onDrive1Changed(ui::Form1& form);
// Dir1 path changed: the file list follows the folder list. Never loads a list file.
void onDir1PathChanged(ui::Form1& form);
// After a failed navigation: the drive list shows the drive of the folder that is really open.
void keepDriveInStep(ui::Form1& form);

} // namespace zembrel::picker
