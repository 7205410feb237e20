#include "app/event_table.h"

#include "picker/entry_pick.h"
#include "picker/list_loader.h"
#include "picker/navigation.h"

namespace zembrel::app {

namespace {

using platform::ControlEvent;
namespace control = ui::control;

// What ran out was nearly always a list file too large: whatever the list still holds goes.
void emptyEntryList(ui::Form1& form)
{
    form.List1.clear();
}

// Command2 pressed: the program ends at once, asking nothing.
void onCommand2Pressed(ui::Form1& form)
{
    form.system.end();
}

// Every failure may have left the folder list where the drive list is not.
constexpr Recovery kInStep{.freeMemory = &emptyEntryList, .afterFailure = &picker::keepDriveInStep};
// A failure in moving about most often means that a file or folder listed before is gone: once
// the report is read, the lists show what is there now.
constexpr Recovery kWhatIsThere{.freeMemory = &emptyEntryList, .afterFailure = &picker::showWhatIsThere};

constexpr Binding kEventTable[] = {
    {control::Drive1, ControlEvent::DriveChanged, &picker::onDrive1Changed, nullptr, kWhatIsThere},
    {control::Dir1, ControlEvent::PathChanged, &picker::onDir1PathChanged, nullptr, kWhatIsThere},
    {control::File1, ControlEvent::FileSelected, &picker::onFile1Selected, &picker::selectedListFile,
     kWhatIsThere},
    {control::List1, ControlEvent::EntrySelected, &picker::onList1Selected, &picker::selectedEntry,
     kInStep},
    {control::Command1, ControlEvent::Pressed, &picker::onCommand1Pressed, nullptr, kInStep},
    // 終了 pressed while a report is open is not lost: the program ends once it is done.
    {control::Command2, ControlEvent::Pressed, &onCommand2Pressed, nullptr, kInStep,
     WhileReporting::Deferred},
};

} // namespace

EventTable eventTable()
{
    return {kEventTable, kInStep};
}

} // namespace zembrel::app
