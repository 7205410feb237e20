#include "picker/navigation.h"

#include <exception>

namespace zembrel::picker {

void openAtStart(ui::Form1& form)
{
    form.Dir1.openNearest(form.system.currentFolder());
    form.File1.show(form.Dir1.listing());
    form.Drive1.showDriveOf(form.Dir1.path());
}

void onDrive1Changed(ui::Form1& form)
{
    form.Dir1.setPath(form.Drive1.drive());
}

void onDir1PathChanged(ui::Form1& form)
{
    // The folder list has just read the folder: its reading, not another one, gives the files.
    form.File1.show(form.Dir1.listing());
    form.Drive1.showDriveOf(form.Dir1.path());
}

void keepDriveInStep(ui::Form1& form)
{
    form.Drive1.showDriveOf(form.Dir1.path());
}

void showWhatIsThere(ui::Form1& form)
{
    try {
        form.Dir1.openNearest(form.Dir1.path());
        form.File1.show(form.Dir1.listing());
        keepDriveInStep(form);
    } catch (const std::exception&) {
        // The lists stay as they were: what went wrong was reported a moment ago, and this is
        // only the tidying up after it.
    }
}

} // namespace zembrel::picker
