#include "platform/qt/qt_entry_box.h"

#include <QPlainTextEdit>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

namespace {

// Wrapping one unbroken run of text costs time that grows with the square of its length: a
// hundred thousand characters take a third of a second, a megabyte line would freeze the window.
constexpr std::size_t kMaxUnits = 100'000;

} // namespace

QtEntryBox::QtEntryBox(QWidget* parent) : edit_(new QPlainTextEdit(parent))
{
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::u16string QtEntryBox::text() const
{
    return toU16(edit_->toPlainText());
}

void QtEntryBox::setText(std::u16string_view text)
{
    if (text.size() > kMaxUnits) {
        const auto limit = QString::number(kMaxUnits).toStdU16String();
        throw Failure(E2BIG, u"この項目は長すぎて入力欄に入りません（" + limit + u" 文字まで）。");
    }
    edit_->setPlainText(toQString(text));
}

} // namespace zembrel::platform::qt
