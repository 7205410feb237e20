#include "picker/navigation.h"

namespace zembrel::picker {

void openAtStart(ui::Form1& form)
{
    form.Dir1.openNearest(form.system.currentFolder());
    const auto folder = form.Dir1.path();
    try {
        form.File1.setPath(folder);
    } catch (const platform::Failure&) {
        // The folder list has found the nearest readable folder; an empty list is all that can
        // be shown if it vanished since.
    }
    form.Drive1.showDriveOf(folder);
}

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
