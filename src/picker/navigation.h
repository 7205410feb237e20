#pragma once

#include "ui/form1.h"

namespace zembrel::picker {

// Start-up: the folder list opens on the process's current folder (or the nearest readable one
// above it), and the file list and the drive list show that folder too.
void openAtStart(ui::Form1& form);
// Drive1 changed: the folder list follows the drive list (and, nested, the file list follows).
void onDrive1Changed(ui::Form1& form);
// Dir1 path changed: the file list follows the folder list, showing the files of the reading
// the folder list made of the folder, and the drive list shows (and keeps) the folder's drive.
// Never loads a list file.
void onDir1PathChanged(ui::Form1& form);
// After a failed navigation: the drive list shows the drive of the folder that is really open.
void keepDriveInStep(ui::Form1& form);
// After a failure in the drive, folder or file list: the open folder read afresh (or, where it
// is gone, the nearest folder above it), the file list showing that reading, the drive list in
// step. Never fails.
void showWhatIsThere(ui::Form1& form);

} // namespace zembrel::picker
