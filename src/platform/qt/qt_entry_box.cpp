#include "platform/qt/qt_entry_box.h"

#include <QPlainTextEdit>

#include <cerrno>

#include "platform/entry_box_limit.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_whole_frame.h"

namespace zembrel::platform::qt {

QtEntryBox::QtEntryBox(QWidget* parent) : edit_(new WholeFrame<QPlainTextEdit>(parent))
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
    requireFitsEntryBox(text, E2BIG);
    edit_->setPlainText(toQString(text));
}

} // namespace zembrel::platform::qt
