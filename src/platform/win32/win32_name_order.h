#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zembrel::platform::win32 {

// Whether a comes before b as Explorer sorts names: without case, and with runs of digits
// compared as numbers (the system's StrCmpLogicalW).
bool beforeForPeople(const std::u16string& a, const std::u16string& b);

// Sorts names as Explorer sorts them while they are still being listed: each stretch of names
// added is sorted on another thread as soon as it is full, and sorted neighbours are merged there
// too, in pieces, so that what is left once the last name is in is short work side by side. The
// order is exactly that of one stable sort of all names in the order added: names alike for
// beforeForPeople keep that order.
class NameSorter {
public:
    // names per stretch: below this a thread costs more than the compares it takes over.
    explicit NameSorter(std::size_t stretch = kNamesPerStretch);
    // Its threads end on their own once they have finished the task at hand.
    ~NameSorter();
    NameSorter(const NameSorter&) = delete;
    NameSorter& operator=(const NameSorter&) = delete;

    void add(std::u16string name);
    // All names added, sorted; once. Rethrows what a sorting thread threw.
    std::vector<std::u16string> finish();

    static constexpr std::size_t kNamesPerStretch = 256;

private:
    class Pool;

    const std::size_t stretch_;
    std::vector<std::u16string> filling_;
    std::size_t stretches_ = 0;
    // Shared with the threads, which may outlive the sorter by a task.
    std::shared_ptr<Pool> pool_;
};

} // namespace zembrel::platform::win32
