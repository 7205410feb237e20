#include "picker/list_loader.h"

#include <cstdint>

#include "reader/list_file.h"
#include "platform/path_join.h"
#include "platform/waiting.h"

namespace zembrel::picker {

namespace {

// From about this size a list takes a fifth of a second or more to read and show (about 60 ms
// for 40 MiB on the machine the benchmark ran on, several times that on a slow disk or CPU):
// the pointer says so. Below it, it would only flicker.
constexpr std::uint64_t kBusyFrom = std::uint64_t{32} << 20;

// The busy pointer for as long as it lives, whatever way the handler leaves.
class BusyPointer {
public:
    BusyPointer(platform::System& system, bool busy) : system_(system), busy_(busy)
    {
        if (busy_)
            system_.showBusy(true);
    }
    ~BusyPointer()
    {
        if (busy_)
            system_.showBusy(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    platform::System& system_;
    bool busy_;
};

} // namespace

std::u16string selectedListFile(ui::Form1& form)
{
    return platform::joinPath(form.File1.path(), form.File1.selectedName(), form.system.separator());
}

void onFile1Selected(ui::Form1& form)
{
    // However small the file, the file system may take its time: the pointer says so from a
    // short while on.
    const platform::BusySoon busySoon;
    form.List1.clear();
    const auto path = selectedListFile(form);
    const auto file = form.system.openInputFile(path);
    const BusyPointer busy(form.system, file->size() >= kBusyFrom);
    form.List1.setEntries(reader::readListFile(*file, form.system.legacyDecoder()), path);
}

} // namespace zembrel::picker
