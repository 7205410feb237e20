/*
 * Carries the selected entry into the text box and from there to the clipboard, and names its
 * source line for reports.
 */
#include "picker/entry_pick.h"

#include "platform/messages.h"

namespace zembrel::picker {

void onList1Selected(ui::Form1& form)
{
    form.Text1.setText(form.List1.item(form.List1.selectedIndex()));
}

std::u16string selectedEntry(ui::Form1& form)
{
    const auto index = form.List1.selectedIndex();
    return platform::message::lineOf(form.List1.source(), static_cast<std::size_t>(index + 1));
}

void onCommand1Pressed(ui::Form1& form)
{
    form.system.setClipboardText(form.Text1.text());
}

} // namespace zembrel::picker
