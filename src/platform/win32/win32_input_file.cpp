#include "platform/win32/win32_input_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/messages.h"
#include "platform/read_limit.h"
#include "platform/waiting.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_path.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

// Writes to each page of buffer, so that it is there before the system reads into it: faults in
// the program's own writes are taken side by side, while reads through one handle opened for
// synchronous reading take turns on Windows, and under Wine a read that meets a page not there
// yet is done again under a lock of the whole process (a million-line list read on four threads:
// 130 ms into fresh pages, 20 ms into touched ones, 50 ms on one thread).
void touchPages(char* buffer, std::size_t size) noexcept
{
    constexpr std::size_t kPage = 4096;
    volatile char* const bytes = buffer;
    for (std::size_t at = 0; at < size; at += kPage)
        bytes[at] = 0;
    if (size != 0)
        bytes[size - 1] = 0;
}

class Win32InputFile final : public InputFile {
public:
    Win32InputFile(HANDLE handle, ReadLimit limit, std::u16string displayPath)
        : handle_(handle), limit_(std::move(limit)), displayPath_(std::move(displayPath))
    {
    }
    ~Win32InputFile() override { CloseHandle(handle_); }

    // Both keep the window alive while they wait (platform::whileServing).
    std::size_t read(char* buffer, std::size_t size) override
    {
        return whileServing([&] { return readHere(buffer, size); });
    }

    std::size_t readAt(char* buffer, std::size_t size, std::uint64_t offset) override
    {
        return whileServing([&] { return readAtHere(buffer, size, offset); });
    }

    std::uint64_t size() const override { return limit_.size(); }

private:
    std::size_t readHere(char* buffer, std::size_t size)
    {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(limit_.allowed(size), 1U << 30));
        if (wanted == 0)
            return 0;
        DWORD count = 0;
        if (!ReadFile(handle_, buffer, wanted, &count, nullptr))
            fail(GetLastError());
        limit_.add(count);
        return count;
    }

    std::size_t readAtHere(char* buffer, std::size_t size, std::uint64_t offset)
    {
        // On a handle opened for synchronous reading, the offset in the OVERLAPPED makes one read
        // stand on its own, and the system orders reads through the handle itself: threads
        // reading different parts of the file need no lock of ours.
        touchPages(buffer, limit_.allowedAt(offset, size));
        std::size_t done = 0;
        for (;;) {
            const auto wanted = static_cast<DWORD>(
                std::min<std::size_t>(limit_.allowedAt(offset + done, size - done), 1U << 30));
            if (wanted == 0)
                return done;
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset + done);
            at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
            DWORD count = 0;
            if (!ReadFile(handle_, buffer + done, wanted, &count, &at)) {
                const DWORD error = GetLastError();
                if (error == ERROR_HANDLE_EOF)
                    return done;
                fail(error);
            }
            if (count == 0)
                return done;
            limit_.checkAt(offset + done, count);
            done += count;
        }
    }

    [[noreturn]] void fail(DWORD error) const
    {
        throwSystemFailure(error, message::kCannotReadFile, displayPath_);
    }

    HANDLE handle_;
    ReadLimit limit_;
    std::u16string displayPath_;
};

[[noreturn]] void throwOpenFailure(DWORD error, std::u16string_view path)
{
    throwSystemFailure(error, message::kCannotOpenFile, path);
}

std::unique_ptr<InputFile> openHere(std::u16string_view path)
{
    const std::wstring native = toWide(extendedLengthPath(path));
    const HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throwOpenFailure(GetLastError(), path);

    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throwSystemFailure(ERROR_INVALID_PARAMETER, message::kNotARegularFile, path);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        throwOpenFailure(error, path);
    }
    try {
        ReadLimit limit(static_cast<std::uint64_t>(size.QuadPart), ERROR_FILE_TOO_LARGE,
                        systemErrorText(ERROR_FILE_TOO_LARGE), std::u16string(path));
        return std::make_unique<Win32InputFile>(handle, std::move(limit), std::u16string(path));
    } catch (...) {
        CloseHandle(handle);
        throw;
    }
}

} // namespace

std::unique_ptr<InputFile> openWin32InputFile(std::u16string_view path)
{
    return whileServing([&] { return openHere(path); });
}

} // namespace zembrel::platform::win32
