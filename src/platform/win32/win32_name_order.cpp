#include "platform/win32/win32_name_order.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

namespace zembrel::platform::win32 {

namespace {

// While the names are listed one thread sorts them: under Wine more of them slow the listing
// down by more than they take over. Once it is done, all of them sort and merge what is left.
constexpr std::size_t kListingThreads = 1;
constexpr std::size_t kMaximumThreads = 8;
// A merge is cut into pieces of about this many names, each a task of its own, so that no task
// is long when the last name comes in.
constexpr std::size_t kNamesPerPiece = 2048;
// What is left at the end is cut into pieces of at least this many names.
constexpr std::size_t kNamesPerEndPiece = 256;

using Names = std::vector<std::u16string>;

// The system's slim lock, held for a scope. The system's own lock and condition variables wait
// without a round trip to Wine's server, which the listing's calls would queue behind.
class Held {
public:
    explicit Held(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Held() { ReleaseSRWLockExclusive(&lock_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    SRWLOCK& lock_;
};

// One piece of merging two sorted runs: the names [leftBegin, leftEnd) of the left one and
// [rightBegin, rightEnd) of the right one, which go to leftBegin + rightBegin onwards.
struct Piece {
    std::size_t leftBegin, leftEnd, rightBegin, rightEnd;
};

// How many of the first `taken` names of left and right merged come from left: the first place
// where right's name before it goes ahead of left's name there.
std::size_t leftShare(const Names& left, const Names& right, std::size_t taken)
{
    std::size_t low = taken > right.size() ? taken - right.size() : 0;
    std::size_t high = std::min(taken, left.size());
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (beforeForPeople(right[taken - middle - 1], left[middle]))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Merging left and right cut into pieces of about equal length.
std::vector<Piece> piecesOf(const Names& left, const Names& right, std::size_t pieces)
{
    const std::size_t length = left.size() + right.size();
    pieces = std::max<std::size_t>(pieces, 1);
    std::vector<Piece> out;
    std::size_t leftAt = 0;
    std::size_t takenAt = 0;
    for (std::size_t piece = 1; piece <= pieces; ++piece) {
        const std::size_t taken = length * piece / pieces;
        const std::size_t leftTo = piece == pieces ? left.size() : leftShare(left, right, taken);
        out.push_back({leftAt, leftTo, takenAt - leftAt, taken - leftTo});
        leftAt = leftTo;
        takenAt = taken;
    }
    return out;
}

// On a tie std::merge takes the left run's name, the one added first.
void mergePiece(Names& left, Names& right, Names& out, const Piece& piece)
{
    const auto at = [](Names& names, std::size_t index) {
        return std::make_move_iterator(names.begin() + static_cast<std::ptrdiff_t>(index));
    };
    std::merge(at(left, piece.leftBegin), at(left, piece.leftEnd), at(right, piece.rightBegin),
               at(right, piece.rightEnd), out.begin() + static_cast<std::ptrdiff_t>(piece.leftBegin + piece.rightBegin),
               beforeForPeople);
}

} // namespace

bool beforeForPeople(const std::u16string& a, const std::u16string& b)
{
    // Under Wine each call runs the system's collation character by character: the compares are
    // most of the sorting, which is why it runs side by side.
    return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()), reinterpret_cast<const wchar_t*>(b.c_str())) <
           0;
}

// The threads, their tasks and the sorted runs. Starting and ending a thread is slow under Wine,
// so they are started once, each by the one before rather than by the thread that lists, and
// left to end without being waited for.
class NameSorter::Pool : public std::enable_shared_from_this<Pool> {
public:
    // Sorts a stretch of names, the index-th.
    void sortStretch(std::size_t index, Names names)
    {
        push([self = shared_from_this(), index, names = std::move(names)]() mutable {
            std::stable_sort(names.begin(), names.end(), beforeForPeople);
            self->sorted(0, index, std::move(names));
        });
        {
            const Held held(lock_);
            if (started_)
                return;
            started_ = true;
        }
        startThread(threadCount() - 1);
    }

    // Runs work(0) to work(count - 1) on the threads and this one, and returns once all are done
    // and nothing else is queued or running, with every thread free to run a task.
    void runAll(std::size_t count, const std::function<void(std::size_t)>& work)
    {
        {
            const Held held(lock_);
            limit_ = kMaximumThreads + 1;
        }
        WakeAllConditionVariable(&work_);
        for (std::size_t i = 0; i < count; ++i)
            push([&work, i] { work(i); });
        waitUntilIdle();
    }

    // The sorted runs in order, once everything queued is done, by every thread now; rethrows a
    // task's failure.
    std::vector<Names> takeRuns()
    {
        {
            const Held held(lock_);
            limit_ = kMaximumThreads + 1;
        }
        WakeAllConditionVariable(&work_);
        waitUntilIdle();
        const Held held(lock_);
        std::vector<Names> runs;
        for (auto& [key, names] : runs_)
            runs.push_back(std::move(names));
        runs_.clear();
        return runs;
    }

    // What is queued is dropped (its tasks hold the pool), and no more is taken.
    void stop()
    {
        std::deque<std::function<void()>> dropped;
        {
            const Held held(lock_);
            stopping_ = true;
            dropped.swap(queue_);
        }
        WakeAllConditionVariable(&work_);
    }

    static std::size_t threadCount()
    {
        return std::min<std::size_t>(std::max(std::thread::hardware_concurrency(), 1U), kMaximumThreads);
    }

private:
    struct Merge {
        std::size_t level = 0; // of the run it makes
        std::size_t index = 0;
        Names left;
        Names right;
        Names out;
        std::vector<Piece> pieces;
        std::size_t piecesLeft = 0; // guarded by the lock
    };

    // Each thread starts the next: where the system starts no more, the threads started do the
    // work, and where it starts none, the caller of runAll does.
    void startThread(std::size_t others)
    {
        if (others == 0)
            return;
        try {
            std::thread([self = shared_from_this(), others] {
                self->startThread(others - 1);
                self->work();
            }).detach();
        } catch (const std::system_error&) {
        }
    }

    void push(std::function<void()> task)
    {
        {
            const Held held(lock_);
            if (stopping_)
                return;
            queue_.push_back(std::move(task));
        }
        WakeConditionVariable(&work_);
        WakeAllConditionVariable(&idle_);
    }

    void work()
    {
        AcquireSRWLockExclusive(&lock_);
        for (;;) {
            while (!stopping_ && (queue_.empty() || busy_ >= limit_))
                SleepConditionVariableSRW(&work_, &lock_, INFINITE, 0);
            if (stopping_)
                break;
            runNext();
        }
        ReleaseSRWLockExclusive(&lock_);
    }

    // The oldest task, so that merges wait for no stretch added after them; with the lock held
    // before and after.
    void runNext()
    {
        auto task = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        ReleaseSRWLockExclusive(&lock_);
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        task = nullptr;
        AcquireSRWLockExclusive(&lock_);
        if (failure && !failure_)
            failure_ = failure;
        --busy_;
        if (!queue_.empty())
            WakeConditionVariable(&work_);
        WakeAllConditionVariable(&idle_);
    }

    // This thread lends a hand with what is queued, then waits for what still runs (which may
    // use the caller's things); after a failure what is queued is dropped.
    void waitUntilIdle()
    {
        AcquireSRWLockExclusive(&lock_);
        while (!queue_.empty() || busy_ != 0) {
            if (failure_)
                queue_.clear();
            if (!queue_.empty())
                runNext();
            else if (busy_ != 0)
                SleepConditionVariableSRW(&idle_, &lock_, INFINITE, 0);
        }
        const std::exception_ptr failure = failure_;
        ReleaseSRWLockExclusive(&lock_);
        if (failure)
            std::rethrow_exception(failure);
    }

    // A sorted run of the stretches [index << level, (index + 1) << level): merged with its
    // neighbour where that is sorted too, else kept until it is.
    void sorted(std::size_t level, std::size_t index, Names names)
    {
        auto merge = std::make_shared<Merge>();
        {
            const Held held(lock_);
            const auto found = runs_.find({(index ^ 1U) << level, level});
            if (found == runs_.end()) {
                runs_.emplace(std::pair{index << level, level}, std::move(names));
                return;
            }
            const bool first = (index & 1U) == 0;
            merge->left = first ? std::move(names) : std::move(found->second);
            merge->right = first ? std::move(found->second) : std::move(names);
            runs_.erase(found);
        }
        merge->level = level + 1;
        merge->index = index / 2;
        const std::size_t length = merge->left.size() + merge->right.size();
        merge->out.resize(length);
        merge->pieces = piecesOf(merge->left, merge->right, (length + kNamesPerPiece - 1) / kNamesPerPiece);
        merge->piecesLeft = merge->pieces.size();
        for (std::size_t piece = 0; piece < merge->pieces.size(); ++piece) {
            push([self = shared_from_this(), merge, piece] {
                mergePiece(merge->left, merge->right, merge->out, merge->pieces[piece]);
                {
                    const Held held(self->lock_);
                    if (--merge->piecesLeft != 0)
                        return;
                }
                self->sorted(merge->level, merge->index, std::move(merge->out));
            });
        }
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE work_ = CONDITION_VARIABLE_INIT; // for the threads: a task to take
    CONDITION_VARIABLE idle_ = CONDITION_VARIABLE_INIT; // for waitUntilIdle: a task queued or done
    std::deque<std::function<void()>> queue_;
    std::size_t busy_ = 0;
    std::size_t limit_ = kListingThreads;
    bool started_ = false;
    bool stopping_ = false;
    // Keyed by (first stretch, level).
    std::map<std::pair<std::size_t, std::size_t>, Names> runs_;
    std::exception_ptr failure_;
};

NameSorter::NameSorter(std::size_t stretch)
    : stretch_(std::max<std::size_t>(stretch, 1)), pool_(std::make_shared<Pool>())
{
    filling_.reserve(stretch_);
}

NameSorter::~NameSorter()
{
    pool_->stop();
}

void NameSorter::add(std::u16string name)
{
    filling_.push_back(std::move(name));
    if (filling_.size() < stretch_)
        return;
    Names full = std::move(filling_);
    filling_ = Names();
    filling_.reserve(stretch_);
    pool_->sortStretch(stretches_++, std::move(full));
}

std::vector<std::u16string> NameSorter::finish()
{
    std::vector<Names> runs = pool_->takeRuns();
    const std::size_t threads = Pool::threadCount();
    // The last names, still unsorted, in pieces side by side.
    const std::size_t pieces = std::max<std::size_t>(1, std::min(threads, filling_.size() / kNamesPerEndPiece));
    std::vector<Names> tail(pieces);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        const auto at = [&](std::size_t p) {
            return std::make_move_iterator(filling_.begin() +
                                           static_cast<std::ptrdiff_t>(filling_.size() * p / pieces));
        };
        tail[piece].assign(at(piece), at(piece + 1));
    }
    filling_.clear();
    pool_->runAll(pieces, [&](std::size_t piece) {
        std::stable_sort(tail[piece].begin(), tail[piece].end(), beforeForPeople);
    });
    for (auto& names : tail) {
        if (!names.empty())
            runs.push_back(std::move(names));
    }
    if (runs.empty())
        return {};
    // Then the runs into one, neighbours with the fewest names between them first, so that the
    // longest runs are merged last and once, each merge in pieces side by side.
    while (runs.size() > 1) {
        std::size_t pair = 0;
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
            if (runs[i].size() + runs[i + 1].size() < runs[pair].size() + runs[pair + 1].size())
                pair = i;
        }
        Names& left = runs[pair];
        Names& right = runs[pair + 1];
        Names out(left.size() + right.size());
        const std::vector<Piece> cuts =
            piecesOf(left, right, std::min(threads, (out.size() + kNamesPerEndPiece - 1) / kNamesPerEndPiece));
        pool_->runAll(cuts.size(), [&](std::size_t piece) { mergePiece(left, right, out, cuts[piece]); });
        runs[pair] = std::move(out);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(pair) + 1);
    }
    return std::move(runs.front());
}

} // namespace zembrel::platform::win32
