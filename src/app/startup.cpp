#include "app/startup.h"

#include "app/event_table.h"
#include "picker/navigation.h"

namespace zembrel::app {

Application::Application(platform::Platform& platform)
    : window_(platform.createWindow(ui::form1Layout())),
      form_(ui::bindForm1(*window_, platform.system())),
      dispatcher_(form_, eventTable())
{
    // Shown first: a start folder that the file system holds back keeps the window waiting, not
    // from showing.
    window_->show(dispatcher_);
    picker::openAtStart(form_);
}

int run(platform::Platform& platform)
{
    const Application application(platform);
    return platform.run();
}

} // namespace zembrel::app
