#include "picker/navigation.h"

namespace zembrel::picker {

void onDrive1Changed(ui::Form1& form)
{
    form.Dir1.setPath(form.Drive1.drive());
}

void onDir1PathChanged(ui::Form1& form)
{
    form.File1.setPath(form.Dir1.path());
}

void keepDriveInStep(ui::Form1& form)
{
    form.Drive1.showDriveOf(form.Dir1.path());
}

} // namespace zembrel::picker
