#include "picker/list_loader.h"

#include "picker/list_file.h"
#include "platform/path_join.h"

namespace zembrel::picker {

void onFile1Selected(ui::Form1& form)
{
    form.List1.clear();
    const auto path =
        platform::joinPath(form.File1.path(), form.File1.selectedName(), form.system.separator());
    const auto file = form.system.openInputFile(path);
    form.List1.setEntries(readListFile(*file, form.system.legacyDecoder()));
}

} // namespace zembrel::picker
