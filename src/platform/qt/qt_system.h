#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/system.h"

class QWidget;

namespace zembrel::platform::qt {

class QtSystem final : public System {
public:
    QtSystem();
    ~QtSystem();

    // The folder separator, for the backend's own controls, which have no System at hand.
    static constexpr char16_t kSeparator = u'/';

    char16_t separator() const override { return kSeparator; }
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

    // The window that reports stand over.
    void setReportParent(QWidget* window) { reportParent_ = window; }
    // Where set, each report goes to answer, with the text the box would show, instead of a modal
    // box: tests and the benchmark read the report and go on at once. Empty to show boxes again.
    void setReportAnswer(std::function<void(const QString& text)> answer) { answer_ = std::move(answer); }

private:
    void show(const Failure& failure);

    mutable std::unique_ptr<TextDecoder> legacy_;
    QWidget* reportParent_ = nullptr;
    std::function<void(const QString& text)> answer_;
};

} // namespace zembrel::platform::qt
