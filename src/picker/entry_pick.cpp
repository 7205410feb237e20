#include "picker/entry_pick.h"

namespace zembrel::picker {

void onList1Selected(ui::Form1& form)
{
    form.Text1.setText(form.List1.item(form.List1.selectedIndex()));
}

void onCommand1Pressed(ui::Form1& form)
{
    form.system.setClipboardText(form.Text1.text());
}

} // namespace zembrel::picker
