#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>

class QListView;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

namespace zembrel::app {
class Application;
}
namespace zembrel::platform::qt {
class QtPlatform;
}

namespace zembrel::bench {

// The program showed a failure report; what() gives its text.
class ReportShown final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The real main window (QtPlatform and app::Application, as main builds them) on the process's
// current folder, driven the way a user drives it: synthetic mouse clicks delivered to the
// widgets. A QApplication must exist.
class BenchWindow {
public:
    // Shows the window and waits until it is on the screen; throws std::runtime_error if it
    // never is.
    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    QWidget* window() const;
    QTreeWidget* folders() const;
    QListWidget* files() const;
    QListView* entries() const;
    QPlainTextEdit* entryBox() const;

    // Clicks the file list's row of name; throws std::runtime_error if it is not listed.
    void clickFile(const QString& name) const;
    // Makes the folder list's row named name current and presses Enter on it, which opens it;
    // throws std::runtime_error if no row has that name.
    void openFolder(const QString& name) const;
    // Clicks an entry row, which must be in view.
    void clickEntry(int row) const;
    // Runs queued work until the entry list's model holds rows rows; throws ReportShown if the
    // window reported a failure, std::runtime_error if the limit passed.
    void waitForRows(int rows, std::chrono::milliseconds limit) const;

private:
    std::unique_ptr<platform::qt::QtPlatform> platform_;
    std::unique_ptr<app::Application> application_;
    // A failure report would be a modal box waiting for a user for ever: answered at once and
    // remembered instead, so the bench can say what went wrong.
    QString report_;
};

} // namespace zembrel::bench
