#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zembrel::platform {

// The largest list file the program reads, from a budget of about a gigabyte for one list. A list
// keeps the file's bytes and three bytes for each short line (five for lines far apart): at most
// four bytes of memory for each byte of the file (a file of nothing but line ends), little more
// than one for ordinary text,
// and while a row shows an entry its decoded text besides. 128 MiB keeps even the worst list
// within the budget, with room for a second list while the first is replaced, and loads in
// well under a second. Larger files are refused before anything is read.
inline constexpr std::uint64_t kMaxListFileBytes = std::uint64_t{128} << 20;
// How much of a file is read whose size the system gives as 0 although it holds data (the files
// under /proc): such files are small, or endless.
inline constexpr std::uint64_t kMaxUnsizedFileBytes = std::uint64_t{16} << 20;

// What an input file may still read: up to the size it had when it was opened, so that a file
// another program keeps writing is read as it was; for a file without a size, up to
// kMaxUnsizedFileBytes. Both backends' input files count their reads here.
class ReadLimit {
public:
    // size: the file's size when it was opened, 0 where the system gives none. tooLargeNumber
    // and systemText: the system's error number and text for "file too large"; path names the
    // file. Throws Failure when the file is larger than the program reads.
    ReadLimit(std::uint64_t size, long tooLargeNumber, std::u16string systemText, std::u16string path);

    // How many of wanted bytes the next read may ask for; 0 once the whole size has been read.
    // A file without a size may always ask for all of them.
    std::size_t allowed(std::size_t wanted) const noexcept;
    // Counts bytes read. Throws Failure once a file without a size holds more than the program
    // reads.
    void add(std::size_t count);
    // How many of wanted bytes a read at offset may ask for; 0 from the size on. Reads at an
    // offset count nothing here, so they may run on several threads at once.
    std::size_t allowedAt(std::uint64_t offset, std::size_t wanted) const noexcept;
    // Throws Failure where count bytes read at offset show a file without a size to hold more
    // than the program reads.
    void checkAt(std::uint64_t offset, std::size_t count) const;
    // The size the file had when it was opened; 0 where the system gives none.
    std::uint64_t size() const noexcept { return size_; }

private:
    [[noreturn]] void refuse() const;

    std::uint64_t size_;
    bool sized_;
    std::uint64_t read_ = 0;
    long tooLargeNumber_;
    std::u16string systemText_;
    std::u16string path_;
};

} // namespace zembrel::platform
