#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zembrel::platform::win32 {

// Whether a comes before b as Explorer sorts names: without case, and with runs of digits
// compared as numbers (the system's StrCmpLogicalW).
bool beforeForPeople(const std::u16string& a, const std::u16string& b);

// Sorts names as Explorer sorts them while they are still being listed: each stretch of names
// added is sorted on a thread of its own as soon as it is full, and sorted neighbours are merged
// there too, in pieces, so that what is left once the last name is in is short work side by
// side. The order is exactly that of one
// stable sort of all names in the order added: names alike for beforeForPeople keep that order.
class NameSorter {
public:
    // names per stretch: below this a thread costs more than the compares it takes over.
    explicit NameSorter(std::size_t stretch = kNamesPerStretch);
    // Waits for the threads, whether finish ran or not.
    ~NameSorter();
    NameSorter(const NameSorter&) = delete;
    NameSorter& operator=(const NameSorter&) = delete;

    void add(std::u16string name);
    // All names added, sorted; once. Rethrows what a sorting thread threw.
    std::vector<std::u16string> finish();

    static constexpr std::size_t kNamesPerStretch = 256;

private:
    using Names = std::vector<std::u16string>;
    struct Merge;
    // Sorts the stretch names, or merges one piece of merge.
    struct Task {
        std::size_t index = 0;
        Names names;
        std::shared_ptr<Merge> merge;
        std::size_t piece = 0;
    };

    void startThreads();
    void work();
    // The next queued task run on this thread, with lock held before and after; false when none.
    bool runNext(std::unique_lock<std::mutex>& lock);
    void run(Task task);
    // A sorted run of the stretches [index << level, (index + 1) << level): merged with its
    // neighbour where that is sorted too, else kept until it is.
    void sorted(std::size_t level, std::size_t index, Names names);
    void stop() noexcept;

    const std::size_t stretch_;
    Names filling_;
    std::size_t stretches_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Task> queue_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    // Keyed by (first stretch, level).
    std::map<std::pair<std::size_t, std::size_t>, Names> runs_;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

} // namespace zembrel::platform::win32
