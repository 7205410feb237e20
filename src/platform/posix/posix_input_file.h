#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/read_limit.h"
#include "platform/system.h"

namespace zembrel::platform::posix {

// A regular file open for reading through a POSIX file descriptor, read no further than limit
// allows. A read on the user interface thread keeps the window alive (platform::whileServing).
class PosixInputFile final : public platform::InputFile {
public:
    // Takes over fd, which is open for reading on a regular file. displayPath names the file in
    // failures.
    PosixInputFile(int fd, ReadLimit limit, std::u16string displayPath);
    ~PosixInputFile() override;

    std::size_t read(char* buffer, std::size_t size) override;
    std::size_t readAt(char* buffer, std::size_t size, std::uint64_t offset) override;
    std::uint64_t size() const override { return limit_.size(); }

private:
    // The same on the calling thread, whatever it is.
    std::size_t readHere(char* buffer, std::size_t size);
    std::size_t readAtHere(char* buffer, std::size_t size, std::uint64_t offset);
    [[noreturn]] void fail(int error) const;

    int fd_;
    ReadLimit limit_;
    std::u16string displayPath_;
};

// Opens the existing regular file at nativePath (in the file system's own encoding) without ever
// blocking; anything else is refused, and so is a file larger than the program reads.
// displayPath names it in failures. Throws Failure.
std::unique_ptr<platform::InputFile> openPosixInputFile(
    const std::string& nativePath, std::u16string_view displayPath);

} // namespace zembrel::platform::posix
