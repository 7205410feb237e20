#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>

#include "platform/system.h"

namespace zembrel::platform::win32 {

// Shows the pointer over the window as busy, or as it was again: a count, so that the pointer a
// long load shows and the one a wait shows may overlap. The window answers WM_SETCURSOR by it.
void showBusyPointer(bool busy) noexcept;
bool busyPointerShown() noexcept;

// The error report: "エラー N", what went wrong, and what it concerned. Returns once it is closed.
void reportFailure(HWND owner, const Failure& failure);

class Win32System final : public System {
public:
    Win32System();
    ~Win32System();

    // The window that owns the clipboard's contents and the error reports.
    void setOwner(HWND owner) { owner_ = owner; }

    char16_t separator() const override;
    std::u16string currentFolder() const override;
    std::u16string fullPath(std::u16string_view path) const override;
    std::filesystem::path userListsFolder() const override;
    std::filesystem::path samplesFolder() const override;
    std::u16string controlPath(const std::filesystem::path& path) const override;
    std::unique_ptr<InputFile> openInputFile(std::u16string_view path) override;
    const TextDecoder& legacyDecoder() const override;
    void setClipboardText(std::u16string_view text) override;
    void showBusy(bool busy) noexcept override;
    void end() override;
    void report(const Failure& failure) override;
    void reportAtStart(const Failure& failure) override;
    void reportOutOfMemory(std::u16string_view subject) override;

private:
    HWND owner_ = nullptr;
    mutable std::unique_ptr<TextDecoder> legacy_;
};

} // namespace zembrel::platform::win32
