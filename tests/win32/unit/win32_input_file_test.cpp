/*
 * Supplies the Windows side of a shared set of InputFile tests: a scratch file in the temp folder
 * that the tests can write, append to, resize and open for reading. The constructor creates it
 * empty and the destructor deletes it. The typed suite at the end is instantiated with this class,
 * so its public members are the interface those tests build on.
 */
#include "platform/win32/win32_input_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "input_file_contract.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

// The scratch file of the shared InputFile tests, written as another Windows program would:
// sharing it with the reader.
class Win32Files {
public:
    static constexpr long kTooLarge = ERROR_FILE_TOO_LARGE;

    Win32Files()
    {
        wchar_t folder[MAX_PATH];
        if (GetTempPathW(MAX_PATH, folder) != 0)
            path_ = toU16(std::wstring(folder)) + u"zembrel-input-file-test.txt";
        write("");
    }
    ~Win32Files() { DeleteFileW(toWide(path_).c_str()); }
    // The destructor deletes the file by path, so a copy would remove it while the other object
    // still uses it.
    Win32Files(const Win32Files&) = delete;
    Win32Files& operator=(const Win32Files&) = delete;

    void write(std::string_view bytes) const { put(bytes, CREATE_ALWAYS); }
    void append(std::string_view bytes) const { put(bytes, OPEN_EXISTING); }
    void resize(std::uint64_t size) const
    {
        const HANDLE handle = CreateFileW(toWide(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(size);
        // SetEndOfFile cuts or extends the file at the current position, so the position has to be
        // set first.
        EXPECT_TRUE(SetFilePointerEx(handle, at, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(handle));
        CloseHandle(handle);
    }
    std::unique_ptr<InputFile> open() const { return openWin32InputFile(path_); }
    std::u16string subject() const { return path_; }

private:
    void put(std::string_view bytes, DWORD disposition) const
    {
        // With append access alone, writes go to the end of the file. One function therefore
        // serves both callers: CREATE_ALWAYS empties the file first, OPEN_EXISTING keeps its
        // contents.
        const HANDLE file = CreateFileW(toWide(path_).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    std::u16string path_;
};

} // namespace
} // namespace zembrel::platform::win32

namespace zembrel::platform::contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32InputFile, InputFileContract, win32::Win32Files);
} // namespace zembrel::platform::contract
