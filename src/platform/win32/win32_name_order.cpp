#include "platform/win32/win32_name_order.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <iterator>
#include <system_error>

#include "picker/side_by_side.h"

namespace zembrel::platform::win32 {

namespace {

// While the names are listed a few threads sort them, leaving the system's listing its own
// processor; once it is done, more merge what is left.
constexpr std::size_t kListingThreads = 3;
constexpr std::size_t kMaximumThreads = 8;
// A merge is cut into pieces of about this many names, each a task of its own, so that no task
// is long when the last name comes in.
constexpr std::size_t kNamesPerPiece = 2048;
// The last names, still unsorted when the listing ends, are sorted side by side in pieces of
// about this many.
constexpr std::size_t kNamesPerTailPiece = 256;

using Names = std::vector<std::u16string>;

std::size_t threadCount(std::size_t most)
{
    return std::min<std::size_t>(std::max(std::thread::hardware_concurrency(), 1U), most);
}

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

// The runs merged into one, neighbours with the fewest names between them first, so that the
// longest runs are merged last and once; each merge cut into pieces merged side by side.
Names mergedSideBySide(std::vector<Names> runs, std::size_t threads)
{
    if (runs.empty())
        return {};
    while (runs.size() > 1) {
        std::size_t pair = 0;
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
            if (runs[i].size() + runs[i + 1].size() < runs[pair].size() + runs[pair + 1].size())
                pair = i;
        }
        Names& left = runs[pair];
        Names& right = runs[pair + 1];
        Names out(left.size() + right.size());
        const std::vector<Piece> pieces =
            piecesOf(left, right, std::min(threads, (out.size() + kNamesPerTailPiece - 1) / kNamesPerTailPiece));
        picker::runSideBySide(pieces.size(), threads,
                              [&](std::size_t piece) { mergePiece(left, right, out, pieces[piece]); });
        runs[pair] = std::move(out);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(pair) + 1);
    }
    return std::move(runs.front());
}

} // namespace

bool beforeForPeople(const std::u16string& a, const std::u16string& b)
{
    // Under Wine each call runs the system's collation character by character, a microsecond or
    // more: the compares are most of the sorting, which is why it runs side by side.
    return StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()), reinterpret_cast<const wchar_t*>(b.c_str())) <
           0;
}

struct NameSorter::Merge {
    std::size_t level = 0; // of the run it makes
    std::size_t index = 0;
    Names left;
    Names right;
    Names out;
    std::vector<Piece> pieces;
    std::size_t piecesLeft = 0; // guarded by the sorter's mutex
};

NameSorter::NameSorter(std::size_t stretch) : stretch_(std::max<std::size_t>(stretch, 1))
{
    filling_.reserve(stretch_);
}

NameSorter::~NameSorter()
{
    stop();
}

void NameSorter::stop() noexcept
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
}

void NameSorter::add(std::u16string name)
{
    filling_.push_back(std::move(name));
    if (filling_.size() < stretch_)
        return;
    Names full = std::move(filling_);
    filling_ = Names();
    filling_.reserve(stretch_);
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({stretches_++, std::move(full), nullptr, 0});
    }
    if (threads_.empty())
        startThreads();
    changed_.notify_one();
}

void NameSorter::startThreads()
{
    // The thread that adds the names is busy listing them; where no thread can be started,
    // finish does the work.
    try {
        for (std::size_t i = 0; i < threadCount(kListingThreads); ++i)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
}

void NameSorter::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        runNext(lock);
    }
}

bool NameSorter::runNext(std::unique_lock<std::mutex>& lock)
{
    if (queue_.empty())
        return false;
    // The oldest first, so that merges wait for no stretch added after them.
    Task task = std::move(queue_.front());
    queue_.erase(queue_.begin());
    ++busy_;
    lock.unlock();
    run(std::move(task));
    lock.lock();
    --busy_;
    changed_.notify_all();
    return true;
}

void NameSorter::run(Task task)
{
    try {
        if (!task.merge) {
            std::stable_sort(task.names.begin(), task.names.end(), beforeForPeople);
            sorted(0, task.index, std::move(task.names));
            return;
        }
        Merge& merge = *task.merge;
        mergePiece(merge.left, merge.right, merge.out, merge.pieces[task.piece]);
        {
            const std::lock_guard lock(mutex_);
            if (--merge.piecesLeft != 0)
                return;
        }
        sorted(merge.level, merge.index, std::move(merge.out));
    } catch (...) {
        const std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::current_exception();
    }
}

void NameSorter::sorted(std::size_t level, std::size_t index, Names names)
{
    auto merge = std::make_shared<Merge>();
    {
        const std::lock_guard lock(mutex_);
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
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t piece = 0; piece < merge->pieces.size(); ++piece)
            queue_.push_back({0, {}, merge, piece});
    }
    changed_.notify_all();
}

std::vector<std::u16string> NameSorter::finish()
{
    // This thread lends a hand with what is still queued, then waits for the rest.
    {
        std::unique_lock lock(mutex_);
        while (!failure_ && (runNext(lock) || busy_ != 0)) {
            if (queue_.empty() && busy_ != 0)
                changed_.wait(lock);
        }
    }
    stop();
    if (failure_)
        std::rethrow_exception(failure_);

    std::vector<Names> runs;
    for (auto& [key, names] : runs_)
        runs.push_back(std::move(names));
    runs_.clear();
    const std::size_t threads = threadCount(kMaximumThreads);
    const std::size_t pieces = std::max<std::size_t>(1, std::min(threads, filling_.size() / kNamesPerTailPiece));
    std::vector<Names> tail(pieces);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        const auto at = [&](std::size_t p) {
            return std::make_move_iterator(filling_.begin() +
                                           static_cast<std::ptrdiff_t>(filling_.size() * p / pieces));
        };
        tail[piece].assign(at(piece), at(piece + 1));
    }
    filling_.clear();
    picker::runSideBySide(pieces, threads, [&](std::size_t piece) {
        std::stable_sort(tail[piece].begin(), tail[piece].end(), beforeForPeople);
    });
    for (auto& names : tail) {
        if (!names.empty())
            runs.push_back(std::move(names));
    }
    return mergedSideBySide(std::move(runs), threads);
}

} // namespace zembrel::platform::win32
