#include "platform/qt/qt_system.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

#include <cerrno>

#include "platform/messages.h"
#include "platform/qt/iconv_decoder.h"
#include "platform/qt/iconv_table.h"
#include "platform/qt/legacy_charset.h"
#include "platform/qt/posix_input_file.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/system_error.h"

namespace zembrel::platform::qt {

QtSystem::QtSystem() = default;
QtSystem::~QtSystem() = default;

std::u16string QtSystem::currentFolder() const
{
    return toU16(QDir::currentPath());
}

std::unique_ptr<InputFile> QtSystem::openInputFile(std::u16string_view path)
{
    return openPosixInputFile(QFile::encodeName(toQString(path)).toStdString(), path);
}

const TextDecoder& QtSystem::legacyDecoder() const
{
    if (!legacy_) {
        const auto charset = currentLegacyCharset();
        legacy_ = createIconvTableDecoder(charset);
        if (!legacy_)
            legacy_ = std::make_unique<IconvDecoder>(charset);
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
    QCoreApplication::exit(0);
}

void QtSystem::report(const Failure& failure)
{
    show(failure);
}

void QtSystem::reportOutOfMemory()
{
    show(outOfMemoryFailure(ENOMEM, systemErrorText(ENOMEM)));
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
    box.exec();
}

} // namespace zembrel::platform::qt
