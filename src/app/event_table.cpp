#include "app/event_table.h"

#include "picker/entry_pick.h"
#include "picker/list_loader.h"
#include "picker/navigation.h"

namespace zembrel::app {

namespace {

using platform::ControlEvent;
namespace control = ui::control;

constexpr Binding kEventTable[] = {
    {control::Drive1, ControlEvent::DriveChanged, &picker::onDrive1Changed},
    {control::Dir1, ControlEvent::PathChanged, &picker::onDir1PathChanged},
    {control::File1, ControlEvent::FileSelected, &picker::onFile1Selected, &picker::selectedListFile},
    {control::List1, ControlEvent::EntrySelected, &picker::onList1Selected, &picker::selectedEntry},
    {control::Command1, ControlEvent::Pressed, &picker::onCommand1Pressed},
    {control::Command2, ControlEvent::Pressed, &onCommand2Pressed},
};

} // namespace

std::span<const Binding> eventTable()
{
    return kEventTable;
}

void onCommand2Pressed(ui::Form1& form)
{
    form.system.end();
}

} // namespace zembrel::app
