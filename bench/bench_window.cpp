/*
 * Starts the real application on the Qt platform, waits until it has settled, and then drives its
 * widgets with synthetic events for measurements. The constructor pumps the event loop until the
 * window is exposed, so the accessors and input methods find a running program. Input is sent
 * synchronously, while work the program queues in response runs only when events are processed, as
 * waitForRows does. Failure reports land in one shared string, which the constructor and
 * waitForRows turn into exceptions.
 */
#include "bench_window.h"

#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QWindow>

#include <stdexcept>

#include "app/startup.h"
#include "platform/qt/qt_list_fonts.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "stats.h"
#include "ui/form1.h"

namespace zembrel::bench {

namespace {

template <typename T>
T* controlAs(app::Application& application, std::size_t control)
{
    // Unchecked cast: it holds because the constructor builds the application on a QtPlatform. The
    // widget's own class is checked at run time by the cast below.
    auto& window = static_cast<platform::qt::QtWindow&>(application.window());
    auto* widget = qobject_cast<T*>(window.controlWidget(control));
    if (widget == nullptr)
        throw std::logic_error("control of an unexpected widget class");
    return widget;
}

// A press and a release, as the platform delivers a click; no QtTest, whose helpers add waits.
void click(QWidget* target, QPoint where)
{
    const QPointF local(where);
    const QPointF global(target->mapToGlobal(where));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The buttons argument is the state after the event: left is down after the press, nothing is
    // down after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

BenchWindow::BenchWindow()
{
    platform_ = std::make_unique<platform::qt::QtPlatform>();
    // Set before the application is built, so that a failure during its start-up is caught too.
    platform_->system().setReportAnswer([this](const QString& text) { report_ = text; });
    application_ = std::make_unique<app::Application>(*platform_);
    const auto start = Clock::now();
    while (window()->windowHandle() == nullptr || !window()->windowHandle()->isExposed()) {
        if (millisecondsSince(start) > 10'000)
            throw std::runtime_error("the window was never exposed");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The first paint and whatever start-up queued, out of the way of the first measurement.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // And what the program does once it is painted, before a person could click: it loads the
    // lists' fallback fonts then.
    while (!platform::qt::listFontsLoaded() && millisecondsSince(start) < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!report_.isEmpty())
        throw std::runtime_error("the window reported: " + report_.toStdString());
}

BenchWindow::~BenchWindow()
{
    // The application was built on the platform, so it goes first. Both go while report_ still
    // exists, since the report handler writes to it.
    application_.reset();
    platform_.reset();
}

QWidget* BenchWindow::window() const
{
    return static_cast<platform::qt::QtWindow&>(application_->window()).widget();
}

QTreeWidget* BenchWindow::folders() const
{
    return controlAs<QTreeWidget>(*application_, ui::control::Dir1);
}

void BenchWindow::openFolder(const QString& name) const
{
    auto* tree = folders();
    // Searches nested folders as well; if several have the name, the first match is opened.
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        throw std::runtime_error("the folder list does not show " + name.toStdString());
    // The key event carries no position, so the current item decides which folder Enter opens.
    tree->setCurrentItem(found.first());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tree, &release);
}

QListWidget* BenchWindow::files() const { return controlAs<QListWidget>(*application_, ui::control::File1); }
QListView* BenchWindow::entries() const { return controlAs<QListView>(*application_, ui::control::List1); }
QPlainTextEdit* BenchWindow::entryBox() const
{
    return controlAs<QPlainTextEdit>(*application_, ui::control::Text1);
}

void BenchWindow::clickFile(const QString& name) const
{
    auto* list = files();
    const auto found = list->findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        throw std::runtime_error("the file list does not show " + name.toStdString());
    // Scroll first: the rectangle below is in viewport coordinates and changes with the scroll
    // position.
    list->scrollToItem(found.first());
    click(list->viewport(), list->visualItemRect(found.first()).center());
}

void BenchWindow::clickEntry(int row) const
{
    auto* view = entries();
    const auto index = view->model()->index(row, 0);
    const auto rect = view->visualRect(index);
    // Only the row's centre must be visible: a row covering y 190 to 209 has its centre at 199 and
    // still passes in a viewport 200 pixels high.
    if (!index.isValid() || !view->viewport()->rect().contains(rect.center()))
        throw std::runtime_error("entry row " + std::to_string(row) + " is not in view");
    click(view->viewport(), rect.center());
}

void BenchWindow::waitForRows(int rows, std::chrono::milliseconds limit) const
{
    const auto start = Clock::now();
    const auto* model = entries()->model();
    for (;;) {
        // The rows reach the view once the selection handler has returned, from the queue.
        QCoreApplication::processEvents();
        // Checked before the row count, so a failed load is not taken for success when the old
        // rows happen to match. The report is never cleared, so later waits throw as well.
        if (!report_.isEmpty())
            throw ReportShown("the window reported: " + report_.toStdString());
        if (model->rowCount() == rows)
            return;
        // Tested only between passes, so one long handler can overrun the limit, and rows that
        // arrive in that pass still count.
        if (Clock::now() - start > limit) {
            throw std::runtime_error("the entry list holds " + std::to_string(model->rowCount()) +
                                     " rows, not " + std::to_string(rows));
        }
    }
}

} // namespace zembrel::bench
