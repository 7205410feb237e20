#include "platform/qt/qt_system.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/messages.h"
#include "platform/qt/file_name_codec.h"
#include "platform/posix/iconv_decoder.h"
#include "platform/posix/iconv_table.h"
#include "platform/posix/legacy_charset.h"
#include "platform/posix/posix_input_file.h"
#include "platform/qt/program_end.h"
#include "platform/qt/qt_text.h"
#include "platform/posix/system_error.h"
#include "platform/waiting.h"

namespace zembrel::platform::qt {

namespace {

// While a report is open, the window behind it takes no input, as under a modal box, except a
// click on a button (see Dispatcher::raise); and a request to close it is kept, not lost as Qt
// loses it for a window under a modal box, and the program ends once the report and the handler
// behind it are done.
class ReportModality final : public QObject {
public:
    ReportModality(QWidget* window, QWidget* report) : window_(window), report_(report)
    {
        if (window_ != nullptr)
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~ReportModality() override
    {
        if (window_ != nullptr)
            QCoreApplication::instance()->removeEventFilter(this);
    }
    ReportModality(const ReportModality&) = delete;
    ReportModality& operator=(const ReportModality&) = delete;

    bool closeRequested() const { return closeRequested_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != window_)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (widget == window_) {
                closeRequested_ = true;
                event->ignore();
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // As under a modal box, a click on the window brings the report back to the front
            // with the keyboard focus; not before the button is released, as a button that loses
            // the focus while it is down forgets the press, and 終了 would be lost.
            QMetaObject::invokeMethod(report_, [report = report_] {
                report->raise();
                report->activateWindow();
            }, Qt::QueuedConnection);
            [[fallthrough]];
        case QEvent::MouseButtonPress:
            // A button may be pressed: the dispatcher runs nothing while a report is open,
            // except that 終了 then ends the program once the report is done.
            return qobject_cast<const QAbstractButton*>(widget) == nullptr;
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default: return false;
        }
    }

private:
    QWidget* window_;
    QWidget* report_;
    bool closeRequested_ = false;
};

} // namespace

QtSystem::QtSystem() = default;
QtSystem::~QtSystem() = default;

std::u16string QtSystem::currentFolder() const
{
    // getcwd, not QDir: it keeps the name's bytes, and glibc's finds a folder deeper than
    // PATH_MAX. A folder removed since the program started is known only by the name the kernel
    // keeps for it; the folder list then opens the nearest one above that still exists.
    const auto& codec = FileNameCodec::current();
    if (const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free); cwd)
        return codec.decode(cwd.get());
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/cwd", link.data(), link.size());
    if (length <= 0 || link.front() != '/')
        return u"/";
    link.resize(static_cast<std::size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    if (link.ends_with(kDeleted))
        link.resize(link.size() - kDeleted.size());
    return codec.decode(link);
}

std::unique_ptr<InputFile> QtSystem::openInputFile(std::u16string_view path)
{
    auto native = FileNameCodec::current().encode(path);
    return whileServing([&] { return posix::openPosixInputFile(native, path); });
}

const TextDecoder& QtSystem::legacyDecoder() const
{
    if (!legacy_) {
        const auto charset = posix::currentLegacyCharset();
        legacy_ = posix::createIconvTableDecoder(charset);
        if (!legacy_)
            legacy_ = std::make_unique<posix::IconvDecoder>(charset);
    }
    return *legacy_;
}

void QtSystem::setClipboardText(std::u16string_view text)
{
    QGuiApplication::clipboard()->setText(toQString(text), QClipboard::Clipboard);
}

void QtSystem::showBusy(bool busy) noexcept
{
    // Qt hands the pointer to the window system at once, so it shows during the work that
    // follows, when no event is handled.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void QtSystem::end()
{
    endProgram(0);
}

void QtSystem::report(const Failure& failure)
{
    show(failure);
}

void QtSystem::reportOutOfMemory(std::u16string_view subject)
{
    show(outOfMemoryFailure(ENOMEM, posix::systemErrorText(ENOMEM), subject));
}

void QtSystem::show(const Failure& failure)
{
    const auto text = toQString(message::reportText(failure));
    if (answer_) {
        answer_(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, toQString(message::kReportTitle), text, QMessageBox::Ok, reportParent_);
    box.setTextFormat(Qt::PlainText); // a path may hold '<' or '&'
    // Not modal to Qt, which would drop a close request for the window: modal by the filter.
    box.setWindowModality(Qt::NonModal);
    const ReportModality modality(reportParent_, &box);
    QEventLoop answered;
    QObject::connect(&box, &QDialog::finished, &answered, &QEventLoop::quit);
    box.show();
    box.activateWindow();
    answered.exec();
    // exit() ends the event loop once control is back in it: after the handler has finished.
    if (modality.closeRequested())
        end();
}

} // namespace zembrel::platform::qt
