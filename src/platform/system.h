#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "text/text_decoder.h"

// What the handlers need of the system outside the window: the current folder, files, the code
// page, the clipboard, ending, and telling the user of a failure.
namespace zembrel::platform {

// A file opened for reading only; closed when released.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    virtual ~InputFile() = default;

    // Reads up to size bytes into buffer; returns 0 only at the end of the file. Throws Failure.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Reads up to size bytes from offset into buffer, fewer only at the end; safe on several
    // threads at once, and leaves where read goes on undefined. Throws Failure.
    virtual std::size_t readAt(char* buffer, std::size_t size, std::uint64_t offset) = 0;
    // The size the file had when it was opened.
    virtual std::uint64_t size() const = 0;
};

// Conversion from one code page to UTF-16.
using TextDecoder = text::TextDecoder;

class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The separator between a folder and a name in the paths that the controls report.
    virtual char16_t separator() const = 0;
    // The process's current folder, as a full path in the form the controls take.
    virtual std::u16string currentFolder() const = 0;
    // path, full or relative to the current folder, as a full path in the form the controls
    // take; nothing is read, so it may name what does not exist.
    virtual std::u16string fullPath(std::u16string_view path) const = 0;
    // Where the user's own list files belong, by the system's conventions, and where the sample
    // lists that come with the program lie, as the system's file functions take them; either may
    // not exist. Never fails.
    virtual std::filesystem::path userListsFolder() const = 0;
    virtual std::filesystem::path samplesFolder() const = 0;
    // A path of the system's file functions in the form the controls take.
    virtual std::u16string controlPath(const std::filesystem::path& path) const = 0;
    // Opens an existing regular file; never blocks on a pipe or device. Throws Failure.
    virtual std::unique_ptr<InputFile> openInputFile(std::u16string_view path) = 0;
    // The system's code page for text that is not Unicode.
    virtual const TextDecoder& legacyDecoder() const = 0;
    // Makes text the clipboard's plain text. Throws Failure.
    virtual void setClipboardText(std::u16string_view text) = 0;
    // Shows the pointer as busy over the window (true), or as it was again (false), for a
    // handler's work that takes long. Never fails.
    virtual void showBusy(bool busy) noexcept = 0;
    // Ends the program with exit status 0 once the current handler returns.
    virtual void end() = 0;
    // Shows the failure to the user and returns when the user has closed the report.
    virtual void report(const Failure& failure) = 0;
    // Tells the user why the program does not start, before any window shows, where the
    // system's programs do (standard error, or a box of its own), and returns once told.
    virtual void reportAtStart(const Failure& failure) = 0;
    // The same for memory that ran out while working on subject (a file, an entry; may be empty);
    // must not need much memory itself.
    virtual void reportOutOfMemory(std::u16string_view subject) = 0;

protected:
    ~System() = default;
};

} // namespace zembrel::platform
