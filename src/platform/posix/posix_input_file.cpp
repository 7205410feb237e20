#include "platform/posix/posix_input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/messages.h"
#include "platform/posix/system_error.h"
#include "platform/waiting.h"

namespace zembrel::platform::posix {

namespace {

[[noreturn]] void throwOpenFailure(int error, std::u16string_view subject)
{
    throwSystemFailure(error, message::kCannotOpenFile, subject);
}

// A folder is refused with EISDIR, as open() itself reports a folder opened for writing. For a
// FIFO, device or socket no errno says "not a regular file" on Linux; EINVAL ("the argument is
// not valid for this call") is the nearest, and the sentence before the system's text says what
// is wrong in plain words.
[[noreturn]] void refuseFileType(mode_t mode, std::u16string_view subject)
{
    if (S_ISDIR(mode))
        throwOpenFailure(EISDIR, subject);
    throwSystemFailure(EINVAL, message::kNotARegularFile, subject);
}

// Makes the whole pages of [buffer, buffer + size) that are not there yet in one call, as a read
// into them would one fault at a time: fewer trips into the kernel for the fresh pages of a big
// list. It changes no byte. Where the system cannot (before Linux 5.14), the read makes them.
void makePagesFor(char* buffer, std::size_t size) noexcept
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const auto begin = (start + page - 1) & ~(page - 1);
    const auto end = (start + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

} // namespace

PosixInputFile::PosixInputFile(int fd, ReadLimit limit, std::u16string displayPath)
    : fd_(fd), limit_(std::move(limit)), displayPath_(std::move(displayPath))
{
}

PosixInputFile::~PosixInputFile()
{
    ::close(fd_);
}

std::size_t PosixInputFile::read(char* buffer, std::size_t size)
{
    return whileServing([&] { return readHere(buffer, size); });
}

std::size_t PosixInputFile::readAt(char* buffer, std::size_t size, std::uint64_t offset)
{
    return whileServing([&] { return readAtHere(buffer, size, offset); });
}

std::size_t PosixInputFile::readHere(char* buffer, std::size_t size)
{
    const std::size_t wanted = limit_.allowed(size);
    if (wanted == 0)
        return 0;
    if (limit_.size() != 0) // a file without a size may give much less than the room it has
        makePagesFor(buffer, wanted);
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, wanted);
        if (count >= 0) {
            limit_.add(static_cast<std::size_t>(count));
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR)
            fail(errno);
    }
}

std::size_t PosixInputFile::readAtHere(char* buffer, std::size_t size, std::uint64_t offset)
{
    // pread leaves the descriptor's position alone, and is safe on several threads at once.
    std::size_t done = 0;
    for (;;) {
        const std::size_t wanted = limit_.allowedAt(offset + done, size - done);
        if (wanted == 0)
            return done;
        if (done == 0 && limit_.size() != 0)
            makePagesFor(buffer, wanted);
        const ssize_t count = ::pread(fd_, buffer + done, wanted, static_cast<off_t>(offset + done));
        if (count > 0) {
            limit_.checkAt(offset + done, static_cast<std::size_t>(count));
            done += static_cast<std::size_t>(count);
        } else if (count == 0) {
            return done;
        } else if (errno != EINTR) {
            fail(errno);
        }
    }
}

void PosixInputFile::fail(int error) const
{
    throwSystemFailure(error, message::kCannotReadFile, displayPath_);
}

std::unique_ptr<platform::InputFile> openPosixInputFile(
    const std::string& nativePath, std::u16string_view displayPath)
{
    // Looking before opening keeps devices closed: opening some of them already does something
    // (a tape rewinds, a watchdog starts). The check after opening is the one that counts, since
    // the path may have changed in between.
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) == -1)
        throwOpenFailure(errno, displayPath);
    if (!S_ISREG(status.st_mode))
        refuseFileType(status.st_mode, displayPath);

    // O_NONBLOCK keeps a FIFO from waiting for a writer; on a regular file it changes nothing.
    int fd;
    do
        fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd == -1 && errno == EINTR);
    if (fd == -1)
        throwOpenFailure(errno, displayPath);
    const bool statFailed = ::fstat(fd, &status) == -1;
    const int error = errno;
    if (statFailed || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (statFailed)
            throwOpenFailure(error, displayPath);
        refuseFileType(status.st_mode, displayPath);
    }
    try {
        ReadLimit limit(static_cast<std::uint64_t>(status.st_size), EFBIG, systemErrorText(EFBIG),
                        std::u16string(displayPath));
        return std::make_unique<PosixInputFile>(fd, std::move(limit), std::u16string(displayPath));
    } catch (...) {
        ::close(fd);
        throw;
    }
}

} // namespace zembrel::platform::posix
