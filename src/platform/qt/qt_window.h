#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "platform/window_base.h"
#include "platform/qt/qt_button.h"
#include "platform/qt/qt_drive_list.h"
#include "platform/qt/qt_entry_box.h"
#include "platform/qt/qt_entry_list.h"
#include "platform/qt/qt_file_list.h"
#include "platform/qt/qt_folder_list.h"

class QWidget;

namespace zembrel::platform::qt {

using QtControl = std::variant<std::unique_ptr<QtDriveList>, std::unique_ptr<QtFolderList>,
                               std::unique_ptr<QtFileList>, std::unique_ptr<QtEntryList>,
                               std::unique_ptr<QtEntryBox>, std::unique_ptr<QtButton>>;

// The main window: a plain top-level widget whose controls keep the layout's places for good.
class QtWindow final : public WindowBase {
public:
    explicit QtWindow(const WindowLayout& layout);
    ~QtWindow() override;

    void show(EventSink& sink) override;

    QWidget* widget() const { return window_.get(); }
    // The Qt widget of the control at a layout position, for tests and the benchmark.
    QWidget* controlWidget(std::size_t control) const;

private:
    std::unique_ptr<QWidget> window_;
    std::vector<QtControl> controls_;
};

} // namespace zembrel::platform::qt
