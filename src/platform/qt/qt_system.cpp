#include "platform/qt/qt_system.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

#include <cerrno>

#include "platform/qt/iconv_decoder.h"
#include "platform/qt/legacy_charset.h"
#include "platform/qt/posix_input_file.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/system_error.h"
#include "platform/qt/table_decoder.h"

namespace zembrel::platform::qt {

namespace {

void showReport(QWidget* parent, long number, const std::u16string& description,
                const std::u16string& subject)
{
    auto text = QStringLiteral("エラー %1\n\n%2").arg(number).arg(toQString(description));
    if (!subject.empty())
        text += QStringLiteral("\n\n対象: %1").arg(toQString(subject));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zembrel"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // a path may hold '<' or '&'
    box.exec();
}

} // namespace

QtSystem::QtSystem() = default;
QtSystem::~QtSystem() = default;

std::unique_ptr<InputFile> QtSystem::openInputFile(std::u16string_view path)
{
    return openPosixInputFile(QFile::encodeName(toQString(path)).toStdString(), path);
}

const TextDecoder& QtSystem::legacyDecoder() const
{
    if (!legacy_) {
        const auto charset = currentLegacyCharset();
        legacy_ = TableDecoder::tryCreate(charset);
        if (!legacy_)
            legacy_ = std::make_unique<IconvDecoder>(charset);
    }
    return *legacy_;
}

void QtSystem::setClipboardText(std::u16string_view text)
{
    QGuiApplication::clipboard()->setText(toQString(text), QClipboard::Clipboard);
}

void QtSystem::end()
{
    QCoreApplication::exit(0);
}

void QtSystem::report(const Failure& failure)
{
    showReport(reportParent_, failure.number(), failure.description(), failure.subject());
}

void QtSystem::reportOutOfMemory()
{
    showReport(reportParent_, ENOMEM, u"メモリが足りません。\n" + systemErrorText(ENOMEM), {});
}

} // namespace zembrel::platform::qt
